/*
 * Writes and reads the ID3v2 tag of a result using TagLib. RenderAudioTags builds a tag in memory
 * that is not tied to any file, with text frames, two user text frames (fingerprint and audio
 * size) and a table of contents of chapter frames, and returns it as version 2.4 bytes for the
 * joiner to put first. ReadAudioTags reads back what it can of these fields from a file.
 * ReadFinishedMp3 uses the stored audio size to tell whether a file on disk is complete.
 */
#include "conversion/audio_tags.h"

#include <taglib/chapterframe.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tableofcontentsframe.h>
#include <taglib/textidentificationframe.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace pv {

namespace {

const char* const kFingerprintKey = "PAGEVOICE_FINGERPRINT";
const char* const kAudioBytesKey = "PAGEVOICE_AUDIO_BYTES";
const char* const kTableOfContents = "toc";

// Text is converted through UTF-8 in both directions and stored as UTF-8 frames.
TagLib::String toTag(const QString& text) {
    return {text.toUtf8().constData(), TagLib::String::UTF8};
}

QString fromTag(const TagLib::String& text) {
    return QString::fromUtf8(text.toCString(true));
}

// Empty text adds no frame. Once added, frames belong to the tag, which deletes them.
void addText(TagLib::ID3v2::Tag& tag, const char* id, const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    auto* frame = new TagLib::ID3v2::TextIdentificationFrame(id, TagLib::String::UTF8);
    frame->setText(toTag(text));
    tag.addFrame(frame);
}

// Unlike addText, this adds the frame even for an empty value.
void addUserText(TagLib::ID3v2::Tag& tag, const char* key, const QString& value) {
    tag.addFrame(new TagLib::ID3v2::UserTextIdentificationFrame(
        key, TagLib::StringList(toTag(value)), TagLib::String::UTF8));
}

// In TagLib's field list for a user text frame, the description comes first, so the value is at
// position 1; a missing frame or value gives an empty string.
QString userText(TagLib::ID3v2::Tag* tag, const char* key) {
    auto* frame = TagLib::ID3v2::UserTextIdentificationFrame::find(tag, key);
    if (frame == nullptr || frame->fieldList().size() < 2) {
        return {};
    }
    return fromTag(frame->fieldList()[1]);
}

// Chapter ids are "chp0", "chp1" and so on. The same id names both the chapter frame and the table
// of contents entry, so the two must match.
TagLib::ByteVector chapterId(qsizetype index) {
    return TagLib::ByteVector(QByteArray("chp" + QByteArray::number(index)).constData());
}

// Keeps a time in 0..0xFFFFFFFE for the unsigned 32-bit field; a negative time becomes 0.
unsigned int clampMs(qint64 ms) {
    return static_cast<unsigned int>(std::clamp<qint64>(ms, 0, 0xFFFFFFFEll));
}

}  // namespace

QByteArray RenderAudioTags(const AudioTags& tags) {
    TagLib::ID3v2::Tag tag;
    addText(tag, "TIT2", tags.title);
    addText(tag, "TPE1", tags.artist);
    addText(tag, "TALB", tags.album);
    addText(tag, "TCON", QString::fromLatin1(kGenre));
    if (tags.track > 0) {
        // For example, track 3 of 10 is written as "3/10".
        addText(tag, "TRCK", QStringLiteral("%1/%2").arg(tags.track).arg(tags.trackCount));
    }
    if (!tags.comment.isEmpty()) {
        auto* comment = new TagLib::ID3v2::CommentsFrame(TagLib::String::UTF8);
        comment->setLanguage("eng");
        comment->setText(toTag(tags.comment));
        tag.addFrame(comment);
    }
    addUserText(tag, kFingerprintKey, tags.fingerprint);
    addUserText(tag, kAudioBytesKey, QString::number(tags.audioBytes));

    // With no chapters, neither chapter frames nor a table of contents are written.
    if (!tags.chapters.isEmpty()) {
        auto* toc = new TagLib::ID3v2::TableOfContentsFrame(kTableOfContents);
        toc->setIsTopLevel(true);
        toc->setIsOrdered(true);
        for (qsizetype i = 0; i < tags.chapters.size(); ++i) {
            const Chapter& chapter = tags.chapters[i];
            // A chapter ends where the next one starts; the last one ends at the audio length.
            const qint64 end =
                i + 1 < tags.chapters.size() ? tags.chapters[i + 1].startMs : tags.lengthMs;
            auto* title = new TagLib::ID3v2::TextIdentificationFrame("TIT2", TagLib::String::UTF8);
            title->setText(toTag(chapter.title));
            // No byte offsets: players go by the times.
            auto* frame = new TagLib::ID3v2::ChapterFrame(chapterId(i), clampMs(chapter.startMs),
                                                          clampMs(std::max(end, chapter.startMs)),
                                                          0xFFFFFFFF, 0xFFFFFFFF);
            frame->addEmbeddedFrame(title);
            toc->addChildElement(chapterId(i));
            tag.addFrame(frame);
        }
        tag.addFrame(toc);
    }
    // The frames are rendered as ID3v2.4 and the bytes copied into a QByteArray.
    const TagLib::ByteVector bytes = tag.render(TagLib::ID3v2::v4);
    return {bytes.data(), static_cast<qsizetype>(bytes.size())};
}

AudioTags ReadAudioTags(const QString& path) {
    AudioTags tags;
    // The false argument skips reading audio properties; only the tag is needed.
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    TagLib::ID3v2::Tag* tag = file.isValid() ? file.ID3v2Tag(false) : nullptr;
    if (tag == nullptr) {
        return tags;
    }
    tags.title = fromTag(tag->title());
    tags.artist = fromTag(tag->artist());
    tags.album = fromTag(tag->album());
    tags.comment = fromTag(tag->comment());
    tags.fingerprint = userText(tag, kFingerprintKey);
    // A missing or malformed size reads as 0.
    tags.audioBytes = userText(tag, kAudioBytesKey).toLongLong();
    const auto& track = tag->frameListMap()["TRCK"];
    if (!track.isEmpty()) {
        // "3/10" gives track 3 of 10; "3" alone gives track 3 and a count of 0.
        const QStringList parts = fromTag(track.front()->toString()).split(u'/');
        tags.track = parts.value(0).toInt();
        tags.trackCount = parts.value(1).toInt();
    }
    for (TagLib::ID3v2::Frame* frame : tag->frameListMap()["CHAP"]) {
        auto* chapter = dynamic_cast<TagLib::ID3v2::ChapterFrame*>(frame);
        if (chapter == nullptr) {
            continue;
        }
        const auto& titles = chapter->embeddedFrameListMap()["TIT2"];
        tags.chapters.append({titles.isEmpty() ? QString() : fromTag(titles.front()->toString()),
                              chapter->startTime()});
        // Ends up as the end time of the last chapter frame in the tag, the same value
        // RenderAudioTags gives the last chapter.
        tags.lengthMs = chapter->endTime();
    }
    return tags;
}

FinishedMp3 ReadFinishedMp3(const QString& path) {
    FinishedMp3 finished;
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    TagLib::ID3v2::Tag* tag = file.isValid() ? file.ID3v2Tag(false) : nullptr;
    if (tag == nullptr) {
        return finished;
    }
    finished.fingerprint = userText(tag, kFingerprintKey);
    finished.chapters = static_cast<int>(tag->frameListMap()["CHAP"].size());
    bool sized = false;
    const qint64 audioBytes = userText(tag, kAudioBytesKey).toLongLong(&sized);
    const qint64 tagBytes = tag->header()->completeTagSize();
    // Whole only when the stored size parses and is positive, and the file is exactly the tag plus
    // that size; for example, a 4096-byte tag and 1000000 audio bytes need a file of 1004096
    // bytes.
    finished.whole = sized && audioBytes > 0 && QFileInfo(path).size() == tagBytes + audioBytes;
    return finished;
}

}  // namespace pv
