/*
 * Writes and reads the ID3v2.3 tag of the MP3 files the program makes. RenderAudioTags turns an
 * AudioTags into tag bytes: text frames, a front cover, user text frames that carry the
 * fingerprint, the document hash, the page counts, the note of what is missing and the audio's
 * byte count and hash, and chapter frames listed by one table of contents. ReadAudioTags reads all
 * of that back. ReadFinishedMp3 reads only what a later run needs to decide whether a file can be
 * kept, and IsResultOf reads only the document hash. All three readers go through readTag, which
 * calls back only when the file has an ID3v2 tag.
 */
#include "audio/audio_tags.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/chapterframe.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tableofcontentsframe.h>
#include <taglib/textidentificationframe.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>

#include "core/content_hash.h"
#include "core/file_probe.h"

namespace pv {

namespace {

// Descriptions of the user text frames; the writer and every reader look frames up by these exact
// strings, so changing one makes files already written unreadable on that point.
const char* const kFingerprintKey = "PAGEVOICE_FINGERPRINT";
const char* const kAudioBytesKey = "PAGEVOICE_AUDIO_BYTES";
const char* const kDocumentHashKey = "PAGEVOICE_DOCUMENT_HASH";
const char* const kPagesKey = "PAGEVOICE_PAGES";
const char* const kMissingKey = "PAGEVOICE_MISSING";
const char* const kAudioHashKey = "PAGEVOICE_AUDIO_HASH";
// Element ID of the one table of contents the writer makes; chapterDepths starts its walk from
// this ID.
const char* const kTableOfContents = "toc";

TagLib::String toTag(const QString& text) {
    return {text.toUtf8().constData(), TagLib::String::UTF8};
}

// toCString(true) yields UTF-8, which matches the QString decoding.
QString fromTag(const TagLib::String& text) {
    return QString::fromUtf8(text.toCString(true));
}

// ID3v2.3 has no UTF-8: every text is UTF-16, which every reader of v2.3 knows.
constexpr TagLib::String::Type kEncoding = TagLib::String::UTF16;

TagLib::ID3v2::TextIdentificationFrame* textFrame(const char* id, const QString& text) {
    auto* frame = new TagLib::ID3v2::TextIdentificationFrame(id, kEncoding);
    frame->setText(toTag(text));
    return frame;
}

// Empty texts get no frame, so a reader gets an empty string back for them.
void addText(TagLib::ID3v2::Tag& tag, const char* id, const QString& text) {
    if (!text.isEmpty()) {
        tag.addFrame(textFrame(id, text));
    }
}

// Unlike addText, this writes the frame even when the value is empty.
void addUserText(TagLib::ID3v2::Tag& tag, const char* key, const QString& value) {
    tag.addFrame(new TagLib::ID3v2::UserTextIdentificationFrame(
        key, TagLib::StringList(toTag(value)), kEncoding));
}

// A user text frame's field list holds the description first and the value second; a frame with
// fewer than two fields counts as having no value.
QString userText(TagLib::ID3v2::Tag* tag, const char* key) {
    auto* frame = TagLib::ID3v2::UserTextIdentificationFrame::find(tag, key);
    if (frame == nullptr || frame->fieldList().size() < 2) {
        return {};
    }
    return fromTag(frame->fieldList()[1]);
}

QByteArray bytesOf(const TagLib::ByteVector& bytes) {
    return {bytes.data(), static_cast<qsizetype>(bytes.size())};
}

// IDs "chp0", "chp1", …; for example, index 12 gives "chp12". addTable lists the same IDs, so the
// chapters and the table agree.
TagLib::ByteVector chapterId(qsizetype index) {
    return TagLib::ByteVector(QByteArray("chp" + QByteArray::number(index)).constData());
}

// One ordered top-level table lists every chapter in order: players show a single list, and
// nested tables are shown by few of them and hide the chapters under them in others.
void addTable(TagLib::ID3v2::Tag& tag, qsizetype count) {
    auto* toc = new TagLib::ID3v2::TableOfContentsFrame(TagLib::ByteVector(kTableOfContents));
    toc->setIsTopLevel(true);
    toc->setIsOrdered(true);
    for (qsizetype i = 0; i < count; ++i) {
        toc->addChildElement(chapterId(i));
    }
    tag.addFrame(toc);
}

// Each chapter's depth, from the tables of contents read from the top one down: files of
// earlier versions nest a table under each chapter that has chapters under it.
QHash<QByteArray, int> chapterDepths(TagLib::ID3v2::Tag* tag) {
    QHash<QByteArray, int> depths;
    QSet<QByteArray> seen;  // a table listed twice, or inside itself, is read once
    std::function<void(const TagLib::ByteVector&, int)> walk = [&](const TagLib::ByteVector& id,
                                                                   int depth) {
        auto* toc = TagLib::ID3v2::TableOfContentsFrame::findByElementID(tag, id);
        const QByteArray key = bytesOf(id);
        // An ID that names no table, or a table already walked, adds nothing; this also ends the
        // walk on a table that lists itself.
        if (toc == nullptr || seen.contains(key)) {
            return;
        }
        seen.insert(key);
        for (const TagLib::ByteVector& child : toc->childElements()) {
            // A child that is itself a table is walked one level deeper; any other child is a
            // chapter at the current depth. For example, toc lists chp0 and tocA, and tocA lists
            // chp1: chp0 gets depth 0 and chp1 gets depth 1.
            if (TagLib::ID3v2::TableOfContentsFrame::findByElementID(tag, child) != nullptr) {
                walk(child, depth + 1);
            } else {
                depths.insert(bytesOf(child), depth);
            }
        }
    };
    walk(TagLib::ByteVector(kTableOfContents), 0);
    return depths;
}

// Runs `read` on the ID3v2 tag of an MP3 file, when it has one.
void readTag(const QString& path, const std::function<void(TagLib::ID3v2::Tag*)>& read) {
    // The second argument, false, makes TagLib skip reading the audio properties; only the tag is
    // needed.
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    // ID3v2Tag(false) does not create a tag, so a file without one leaves `read` uncalled and the
    // caller's defaults stand.
    TagLib::ID3v2::Tag* tag = file.isValid() ? file.ID3v2Tag(false) : nullptr;
    if (tag != nullptr) {
        read(tag);
    }
}

QString firstText(TagLib::ID3v2::Tag* tag, const char* id) {
    const auto& frames = tag->frameListMap()[id];
    return frames.isEmpty() ? QString() : fromTag(frames.front()->toString());
}

// "3/12" into 3 and 12; 0 for what is not there.
void readTrack(TagLib::ID3v2::Tag* tag, int& track, int& trackCount) {
    // "3/12" gives 3 and 12; "3" alone gives track 3 and count 0; a file with no TRCK frame leaves
    // both as the caller set them.
    const auto& frames = tag->frameListMap()["TRCK"];
    if (!frames.isEmpty()) {
        const QStringList parts = fromTag(frames.front()->toString()).split(u'/');
        track = parts.value(0).toInt();
        trackCount = parts.value(1).toInt();
    }
}

void addCover(TagLib::ID3v2::Tag& tag, const QByteArray& jpeg) {
    if (jpeg.isEmpty()) {
        return;
    }
    auto* picture = new TagLib::ID3v2::AttachedPictureFrame;
    picture->setTextEncoding(TagLib::String::Latin1);  // the description is empty
    picture->setMimeType("image/jpeg");
    picture->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    picture->setPicture(TagLib::ByteVector(jpeg.constData(), static_cast<unsigned>(jpeg.size())));
    tag.addFrame(picture);
}

// Only the first picture marked as the front cover is returned; other picture types are skipped,
// and the result is empty when there is none.
QByteArray frontCover(TagLib::ID3v2::Tag* tag) {
    for (TagLib::ID3v2::Frame* frame : tag->frameListMap()["APIC"]) {
        auto* picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame);
        if (picture != nullptr &&
            picture->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover) {
            return bytesOf(picture->picture());
        }
    }
    return {};
}

// Negative times become 0, and times above 0xFFFFFFFE are held at 0xFFFFFFFE, below the all-ones
// value passed for the byte offsets.
unsigned int clampMs(qint64 ms) {
    return static_cast<unsigned int>(std::clamp<qint64>(ms, 0, 0xFFFFFFFEll));
}

}  // namespace

QByteArray RenderAudioTags(const AudioTags& tags) {
    TagLib::ID3v2::Tag tag;
    addText(tag, "TIT2", tags.title);
    addText(tag, "TPE1", tags.artist);
    addText(tag, "TALB", tags.album);
    addText(tag, "TPE2", tags.albumArtist);
    addText(tag, "TCOM", tags.narrator);
    // The genre is written on every file, whatever the tags hold.
    addText(tag, "TCON", QString::fromLatin1(kGenre));
    if (!tags.languages.isEmpty()) {
        // All language codes go into one TLAN frame as several values; ReadAudioTags reads them
        // back from its field list.
        auto* languages = new TagLib::ID3v2::TextIdentificationFrame("TLAN", kEncoding);
        TagLib::StringList codes;
        for (const QString& code : tags.languages) {
            codes.append(toTag(code));
        }
        languages->setText(codes);
        tag.addFrame(languages);
    }
    // Track 0 means no track frame at all; a count of 0 is still written, so track 3 gives "3/0".
    if (tags.track > 0) {
        addText(tag, "TRCK", QStringLiteral("%1/%2").arg(tags.track).arg(tags.trackCount));
    }
    if (!tags.comment.isEmpty()) {
        auto* comment = new TagLib::ID3v2::CommentsFrame(kEncoding);
        comment->setLanguage("eng");
        comment->setText(toTag(tags.comment));
        tag.addFrame(comment);
    }
    addCover(tag, tags.cover);
    // The fingerprint, the document hash and the audio's size and hash are written even when
    // empty; ReadFinishedMp3 treats an empty audio hash as a file that is not whole.
    addUserText(tag, kFingerprintKey, tags.fingerprint);
    addUserText(tag, kDocumentHashKey, tags.documentHash);
    // Written as "read/total", for example "12/20"; a total of 0 writes no frame, and the reader
    // then gives 0 for both.
    if (tags.pages > 0) {
        addUserText(tag, kPagesKey, QStringLiteral("%1/%2").arg(tags.pagesRead).arg(tags.pages));
    }
    if (!tags.missing.isEmpty()) {
        addUserText(tag, kMissingKey, tags.missing);
    }
    addUserText(tag, kAudioBytesKey, QString::number(tags.audioBytes));
    addUserText(tag, kAudioHashKey, tags.audioHash);

    if (!tags.chapters.isEmpty()) {
        for (qsizetype i = 0; i < tags.chapters.size(); ++i) {
            const Chapter& chapter = tags.chapters[i];
            // Each chapter ends where the next one starts, and the last one ends at lengthMs.
            // std::max keeps an end from coming before its start. For example, starts of 0 and
            // 60000 with lengthMs 90000 give 0–60000 and 60000–90000.
            const qint64 end =
                i + 1 < tags.chapters.size() ? tags.chapters[i + 1].startMs : tags.lengthMs;
            // No byte offsets: players go by the times.
            auto* frame = new TagLib::ID3v2::ChapterFrame(chapterId(i), clampMs(chapter.startMs),
                                                          clampMs(std::max(end, chapter.startMs)),
                                                          0xFFFFFFFF, 0xFFFFFFFF);
            frame->addEmbeddedFrame(textFrame("TIT2", chapter.title));
            tag.addFrame(frame);
        }
        addTable(tag, tags.chapters.size());
    }
    // Version 2.3: players built on ffmpeg drop v2.4 texts of 128 bytes or more.
    return bytesOf(tag.render(TagLib::ID3v2::v3));
}

AudioTags ReadAudioTags(const QString& path) {
    AudioTags tags;
    readTag(path, [&tags](TagLib::ID3v2::Tag* tag) {
        tags.title = fromTag(tag->title());
        tags.artist = fromTag(tag->artist());
        tags.album = fromTag(tag->album());
        tags.albumArtist = firstText(tag, "TPE2");
        tags.narrator = firstText(tag, "TCOM");
        tags.comment = fromTag(tag->comment());
        tags.fingerprint = userText(tag, kFingerprintKey);
        tags.documentHash = userText(tag, kDocumentHashKey);
        // "12/20" gives 12 pages read of 20; a missing or malformed value gives 0 for both.
        const QStringList pages = userText(tag, kPagesKey).split(u'/');
        tags.pagesRead = pages.size() == 2 ? pages[0].toInt() : 0;
        tags.pages = pages.size() == 2 ? pages[1].toInt() : 0;
        tags.missing = userText(tag, kMissingKey);
        tags.audioBytes = userText(tag, kAudioBytesKey).toLongLong();
        tags.audioHash = userText(tag, kAudioHashKey);
        const auto& languages = tag->frameListMap()["TLAN"];
        if (!languages.isEmpty()) {
            auto* frame = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(languages.front());
            for (const TagLib::String& code :
                 frame != nullptr ? frame->fieldList() : TagLib::StringList()) {
                tags.languages.append(fromTag(code));
            }
        }
        readTrack(tag, tags.track, tags.trackCount);
        tags.cover = frontCover(tag);
        const QHash<QByteArray, int> depths = chapterDepths(tag);
        // Chapters come in the order of the CHAP frames; lengthMs ends up as the end time of the
        // last one read.
        for (TagLib::ID3v2::Frame* frame : tag->frameListMap()["CHAP"]) {
            auto* chapter = dynamic_cast<TagLib::ID3v2::ChapterFrame*>(frame);
            if (chapter == nullptr) {
                continue;
            }
            const auto& titles = chapter->embeddedFrameListMap()["TIT2"];
            const TagLib::ByteVector id = chapter->elementID();
            tags.chapters.append(
                {titles.isEmpty() ? QString() : fromTag(titles.front()->toString()),
                 chapter->startTime(), depths.value(bytesOf(id))});
            tags.lengthMs = chapter->endTime();
        }
    });
    return tags;
}

FinishedMp3 ReadFinishedMp3(const QString& path) {
    FinishedMp3 finished;
    // completeTagSize counts the tag's header as well as its frames, so it is where the audio
    // starts.
    qint64 tagBytes = 0;
    QString audioHash;
    readTag(path, [&](TagLib::ID3v2::Tag* tag) {
        finished.fingerprint = userText(tag, kFingerprintKey);
        finished.missing = userText(tag, kMissingKey);
        const QStringList pages = userText(tag, kPagesKey).split(u'/');
        finished.pagesRead = pages.size() == 2 ? pages[0].toInt() : 0;
        finished.pages = pages.size() == 2 ? pages[1].toInt() : 0;
        finished.chapters = static_cast<int>(tag->frameListMap()["CHAP"].size());
        readTrack(tag, finished.track, finished.trackCount);
        bool sized = false;
        const qint64 audioBytes = userText(tag, kAudioBytesKey).toLongLong(&sized);
        tagBytes = tag->header()->completeTagSize();
        audioHash = userText(tag, kAudioHashKey);
        // The file must be exactly tag plus audio: a 4096-byte tag with an audioBytes value of
        // 1000000 needs a file of 1004096 bytes. A size tag that is missing, unparsable or 0, or
        // an empty audio hash, means not whole.
        finished.whole = sized && audioBytes > 0 && !audioHash.isEmpty() &&
                         QFileInfo(path).size() == tagBytes + audioBytes;
    });
    if (finished.whole) {
        // The size alone misses bytes damaged in place.
        ContentHash audio;
        // Hashing runs only after the cheaper size check passed. A negative result from addFile,
        // or a digest that differs from the stored one, makes the file not whole.
        finished.whole = audio.addFile(path, tagBytes) >= 0 && audio.hex() == audioHash;
    }
    return finished;
}

bool IsResultOf(const QString& path, const QString& documentHash) {
    // An empty hash never matches, so files tagged with an empty document hash are never taken for
    // results.
    if (documentHash.isEmpty() || !IsPlainFile(path)) {
        return false;
    }
    QString recorded;
    readTag(path, [&](TagLib::ID3v2::Tag* tag) { recorded = userText(tag, kDocumentHashKey); });
    // A file without a tag leaves `recorded` empty, which cannot equal the non-empty hash.
    return recorded == documentHash;
}

}  // namespace pv
