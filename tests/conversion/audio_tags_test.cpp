/*
 * Checks the ID3 tag that RenderAudioTags builds and JoinMp3Files writes ahead of the joined
 * audio, and what ReadAudioTags, ReadFinishedMp3 and IsResultOf read back from it. Each test first
 * gets real MP3 segments from the fixture's segments(): it speaks two sentences to WAV and encodes
 * them through the scripted host, so frame counts, byte counts and hashes come from real encoder
 * output. The tests cover frame counting past the tag, round trips of the text fields and
 * chapters, telling damaged or cut files from whole ones, recognising a result by its document
 * hash, the single flat table of a version 2.3 tag, and depths read from the nested tables of
 * older v2.4 tags.
 */
#include "audio/audio_tags.h"

#include <taglib/chapterframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tableofcontentsframe.h>
#include <taglib/textidentificationframe.h>

#include <QFile>
#include <QFileInfo>

#include "audio/mp3_encoding.h"
#include "conversion/speaking_into_segments.h"
#include "core/content_hash.h"
#include "support/audio.h"
#include "support/engine_test.h"
#include "support/lame_tool.h"
#include "support/mp3_length.h"
#include "support/scripted_host.h"
#include "support/speaking.h"

namespace pv {
namespace {

// Copies TagLib's bytes into a QByteArray, so a tag rendered by TagLib itself can go to
// JoinMp3Files where RenderAudioTags output normally goes.
QByteArray bytesOf(const TagLib::ByteVector& bytes) {
    return {bytes.data(), static_cast<qsizetype>(bytes.size())};
}

class AudioTagsTest : public test::EngineTest {
  protected:
    // Two real encoded segments of speech.
    QStringList segments() {
        QStringList mp3s;
        for (const char* words : {"The keeper climbed the stairs.", "She lit the lamp."}) {
            // The index is the list's current size, so the first sentence writes t0.txt, s0.wav
            // and s0.mp3 and the second uses suffix 1. A later call writes over the same names.
            const int n = static_cast<int>(mp3s.size());
            const QString text = writeFile(QStringLiteral("t%1.txt").arg(n), words);
            const QString wav = path(QStringLiteral("s%1.wav").arg(n));
            test::SpeakToWav(host, engine(), text, wav, {});
            const QString mp3 = path(QStringLiteral("s%1.mp3").arg(n));
            // EXPECT rather than ASSERT: a failed encode is reported, but its path is still added
            // to the list.
            EXPECT_TRUE(test::EncodeMp3(host, wav, mp3, {}).succeeded());
            mp3s << mp3;
        }
        return mp3s;
    }
    // Every speaking, encoding and joining call in these tests goes through this host.
    test::ScriptedHost host;
};

TEST_F(AudioTagsTest, FramesAreCountedAsTheDecoderCountsThem) {
    const QStringList mp3s = segments();
    qint64 bytes = 0;
    for (const QString& mp3 : mp3s) {
        const test::Mp3Length length = test::MeasureMp3(mp3);
        EXPECT_EQ(length.sampleRate, 22050);
        // The decoder drops the encoder's delay and padding; the frames hold them.
        const auto decoded = static_cast<qint64>(test::DecodeMp3(mp3).samples.size());
        // At 22050 Hz a layer III frame holds 576 samples. The frames may therefore hold up to
        // three frames, or 1728 samples, more than the decoder returns.
        EXPECT_GE(length.samples, decoded);
        EXPECT_LE(length.samples, decoded + 3 * 576);
        bytes += QFileInfo(mp3).size();
    }
    const test::Mp3Length first = test::MeasureMp3(mp3s[0]);
    const test::Mp3Length second = test::MeasureMp3(mp3s[1]);
    AudioTags tags;
    tags.title = QStringLiteral("T");
    // The joined file is measured from its frames. Its count must equal the two segment counts
    // added together, so the tag written in front adds no samples and is not read as frames.
    JoinMp3Files(host, mp3s, path(QStringLiteral("joined.mp3")), RenderAudioTags(tags));
    EXPECT_EQ(test::MeasureMp3(path(QStringLiteral("joined.mp3"))).samples,
              first.samples + second.samples)
        << "the tag is stepped over";
    // A missing file measures as zero rather than failing.
    EXPECT_EQ(test::MeasureMp3(path(QStringLiteral("none.mp3"))).sampleRate, 0);
    // 5000 copies of one byte never form a frame sync, so no samples may be counted.
    writeFile(QStringLiteral("noise.mp3"), QByteArray(5000, '\x5a'));
    EXPECT_EQ(test::MeasureMp3(path(QStringLiteral("noise.mp3"))).samples, 0);
}

TEST_F(AudioTagsTest, TheTagReadsBackWithItsChaptersAndTellsAWholeFileFromACutOne) {
    const QStringList mp3s = segments();
    AudioTags tags;
    // Curly apostrophes and accents check that non-ASCII text survives the tag's encoding both
    // ways.
    tags.title = QStringLiteral("Le Livre d\u2019or");
    tags.artist = QStringLiteral("Jos\u00e9 Doe");
    tags.album = tags.title;
    tags.comment = QStringLiteral("Spoken from livre.djvu");
    tags.track = 3;
    tags.trackCount = 12;
    tags.fingerprint = QStringLiteral("abc123");
    tags.documentHash = QStringLiteral("0123456789abcdef0123456789abcdef");
    tags.pages = 6;
    tags.pagesRead = 3;
    tags.missing = QStringLiteral("3 of 6 pages could not be read");
    // Each chapter is title, start in milliseconds and depth; the second starts 1500 ms in.
    tags.chapters = {{QStringLiteral("Pr\u00e9face"), 0, 0}, {QStringLiteral("One"), 1500, 0}};
    tags.lengthMs = 2900;
    ContentHash audio;
    for (const QString& mp3 : mp3s) {
        // The hash and the byte count cover the segments in join order. The damaged and cut cases
        // below show that ReadFinishedMp3 notices when the audio after the tag no longer matches
        // them.
        tags.audioBytes += audio.addFile(mp3);
    }
    tags.audioHash = audio.hex();
    const QString result = path(QStringLiteral("book.mp3"));
    JoinMp3Files(host, mp3s, result, RenderAudioTags(tags));

    const AudioTags back = ReadAudioTags(result);
    EXPECT_EQ(back.title, tags.title);
    EXPECT_EQ(back.artist, tags.artist);
    EXPECT_EQ(back.album, tags.album);
    EXPECT_EQ(back.comment, tags.comment);
    EXPECT_EQ(back.track, 3);
    EXPECT_EQ(back.trackCount, 12);
    EXPECT_EQ(back.fingerprint, "abc123");
    EXPECT_EQ(back.documentHash, tags.documentHash);
    EXPECT_EQ(back.pages, 6);
    EXPECT_EQ(back.pagesRead, 3);
    EXPECT_EQ(back.missing, tags.missing);
    EXPECT_EQ(back.audioHash, tags.audioHash);
    ASSERT_EQ(back.chapters.size(), 2);
    EXPECT_EQ(back.chapters[0].title, QStringLiteral("Pr\u00e9face"));
    EXPECT_EQ(back.chapters[1].title, "One");
    EXPECT_EQ(back.chapters[1].startMs, 1500);
    // No length field is compared directly: 2900 comes back because the last chapter's end is
    // written at the length.
    EXPECT_EQ(back.lengthMs, 2900) << "the last chapter ends at the end";
    EXPECT_TRUE(test::DecodeMp3(result).valid) << "the audio still decodes";

    const FinishedMp3 finished = ReadFinishedMp3(result);
    EXPECT_TRUE(finished.whole);
    EXPECT_EQ(finished.fingerprint, "abc123");
    EXPECT_EQ(finished.chapters, 2);

    // Damaged in place: the same size, a byte of the audio changed.
    const QByteArray made = readFile(QStringLiteral("book.mp3"));
    QByteArray damaged = made;
    // XOR with 0x10 flips one bit 500 bytes before the end. The size stays the same, so only a
    // check of the content can tell.
    damaged[made.size() - 500] = static_cast<char>(damaged[made.size() - 500] ^ 0x10);
    writeFile(QStringLiteral("book.mp3"), damaged);
    EXPECT_FALSE(ReadFinishedMp3(result).whole);
    // Putting the original bytes back makes it whole again, so the verdict rests on the content
    // alone.
    writeFile(QStringLiteral("book.mp3"), made);
    EXPECT_TRUE(ReadFinishedMp3(result).whole);

    QFile cut(result);
    // Trimming 100 bytes off the end leaves the tag intact but the audio short.
    ASSERT_TRUE(cut.resize(cut.size() - 100));
    EXPECT_FALSE(ReadFinishedMp3(result).whole);
    writeFile(QStringLiteral("plain.mp3"), QByteArray());
    // Joined from one freshly made segment with no tag argument, so the file has audio but none of
    // the tag fields.
    JoinMp3Files(host, {mp3s.size() > 0 ? segments()[0] : QString()},
                 path(QStringLiteral("plain.mp3")));
    EXPECT_FALSE(ReadFinishedMp3(path(QStringLiteral("plain.mp3"))).whole) << "no tag of ours";
    EXPECT_FALSE(ReadFinishedMp3(path(QStringLiteral("missing.mp3"))).whole);
}

// IsResultOf must hold only for the regular file carrying the very document hash asked about.
TEST_F(AudioTagsTest, AResultIsKnownByItsDocumentHashAlone) {
    AudioTags tags;
    tags.title = QStringLiteral("Ours");
    tags.documentHash = QStringLiteral("0123456789abcdef0123456789abcdef");
    const QString ours = path(QStringLiteral("ours.mp3"));
    JoinMp3Files(host, segments(), ours, RenderAudioTags(tags));
    const QString link = path(QStringLiteral("link.mp3"));
    // A symbolic link to the matching file must be rejected even with the right hash.
    ASSERT_TRUE(QFile::link(ours, link));
    // The second file gets the same tag without any document hash.
    tags.documentHash.clear();
    const QString unhashed = path(QStringLiteral("unhashed.mp3"));
    JoinMp3Files(host, segments(), unhashed, RenderAudioTags(tags));
    const struct {
        QString file;
        QString hash;
        bool ours;
    } cases[] = {
        {ours, QStringLiteral("0123456789abcdef0123456789abcdef"), true},
        {ours, QStringLiteral("fedcba9876543210fedcba9876543210"), false},
        {ours, QString(), false},
        {link, QStringLiteral("0123456789abcdef0123456789abcdef"), false},
        {unhashed, QString(), false},
        {writeFile(QStringLiteral("text.mp3"), "not audio at all"), QString(), false},
        {path(QStringLiteral("missing.mp3")), QString(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsResultOf(c.file, c.hash), c.ours)
            << c.file.toStdString() << " " << c.hash.toStdString();
    }
}

// Chapters given with depths must still be written as one ordered, top-level table of contents in
// a version 2.3 tag, and must read back flat.
TEST_F(AudioTagsTest, EveryChapterIsInOneOrderedTopTableOfAVersion23Tag) {
    AudioTags tags;
    // 200 characters, many of them two bytes in UTF-8: far past the 128 bytes some players drop.
    const QString longTitle = QString(100, QChar(0x00e9)) + QString(100, u'x');
    tags.title = longTitle;
    tags.album = longTitle;
    tags.languages = {QStringLiteral("eng"), QStringLiteral("deu")};
    // A book: part, two chapters (the second with a section), another part, and a chapter
    // that starts deeper than the one before it.
    const QList<int> depths{0, 1, 1, 2, 0, 2};
    for (qsizetype i = 0; i < depths.size(); ++i) {
        tags.chapters.append(
            {i == 3 ? longTitle : QStringLiteral("c%1").arg(i), 100 * i, depths[i]});
    }
    tags.lengthMs = 900;
    const QString result = path(QStringLiteral("flat.mp3"));
    JoinMp3Files(host, segments(), result, RenderAudioTags(tags));

    // Opened with audio properties turned off; only the tag is inspected.
    TagLib::MPEG::File file(QFile::encodeName(result).constData(), false);
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag(false);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->header()->majorVersion(), 3u);
    // frameListMap is keyed by frame ID, so this gathers every table of contents in the tag.
    const TagLib::ID3v2::FrameList tables = tag->frameListMap()["CTOC"];
    ASSERT_EQ(tables.size(), 1u) << "one list, as players show one";
    const auto* toc = dynamic_cast<TagLib::ID3v2::TableOfContentsFrame*>(tables.front());
    ASSERT_NE(toc, nullptr);
    EXPECT_TRUE(toc->isTopLevel());
    EXPECT_TRUE(toc->isOrdered());
    const TagLib::ID3v2::FrameList chapters = tag->frameListMap()["CHAP"];
    ASSERT_EQ(toc->entryCount(), depths.size());
    ASSERT_EQ(chapters.size(), static_cast<unsigned>(depths.size()));
    // The CHAP frames, in tag order, must match the table's entries one for one, so players list
    // them in book order.
    for (qsizetype i = 0; i < depths.size(); ++i) {
        const auto* chapter = dynamic_cast<TagLib::ID3v2::ChapterFrame*>(chapters[i]);
        ASSERT_NE(chapter, nullptr);
        EXPECT_EQ(toc->childElements()[i], chapter->elementID()) << i;
    }

    const AudioTags back = ReadAudioTags(result);
    EXPECT_EQ(back.title, longTitle);
    EXPECT_EQ(back.album, longTitle);
    EXPECT_EQ(back.languages, tags.languages);
    ASSERT_EQ(back.chapters.size(), depths.size());
    for (qsizetype i = 0; i < depths.size(); ++i) {
        EXPECT_EQ(back.chapters[i].title, tags.chapters[i].title) << i;
        EXPECT_EQ(back.chapters[i].startMs, 100 * i);
        // The written depths are lost on purpose: one flat table carries no nesting.
        EXPECT_EQ(back.chapters[i].depth, 0) << "a flat list";
    }
    EXPECT_EQ(back.lengthMs, 900);
    EXPECT_EQ(ReadFinishedMp3(result).chapters, 6);
}

// Files of earlier versions have a v2.4 tag with a table under each chapter that has chapters
// under it; their depths still read back.
TEST_F(AudioTagsTest, AnEarlierFilesNestedTablesStillGiveDepths) {
    TagLib::ID3v2::Tag tag;
    const auto chapter = [&tag](const char* id, const char* title) {
        // Each chapter runs from 0 to 10 ms. Offsets of 0xFFFFFFFF mark the byte offsets unused,
        // as the ID3 chapter frame defines, so only times count.
        auto* frame = new TagLib::ID3v2::ChapterFrame(id, 0, 10, 0xFFFFFFFF, 0xFFFFFFFF);
        // The title travels as a TIT2 frame embedded in the chapter frame.
        auto* text = new TagLib::ID3v2::TextIdentificationFrame("TIT2", TagLib::String::UTF8);
        text->setText(title);
        frame->addEmbeddedFrame(text);
        tag.addFrame(frame);
    };
    const auto table = [&tag](const char* id, bool top, std::initializer_list<const char*> under) {
        auto* toc = new TagLib::ID3v2::TableOfContentsFrame(id);
        toc->setIsTopLevel(top);
        for (const char* child : under) {
            toc->addChildElement(child);
        }
        tag.addFrame(toc);
    };
    chapter("chp0", "Part");
    chapter("chp1", "Chapter");
    chapter("chp2", "Section");
    chapter("chp3", "Next part");
    // The top table holds chp0, then table toc0, then chp3. toc0 holds chp1 and toc1, and toc1
    // holds chp2. Nesting level gives depths 0, 1, 2, 0.
    table("toc", true, {"chp0", "toc0", "chp3"});
    table("toc0", false, {"chp1", "toc1"});
    table("toc1", false, {"chp2"});
    const QString result = path(QStringLiteral("earlier.mp3"));
    // The tag is rendered by TagLib as v2.4, bypassing RenderAudioTags, so only the reading side
    // is under test.
    JoinMp3Files(host, segments(), result, bytesOf(tag.render(TagLib::ID3v2::v4)));
    const AudioTags back = ReadAudioTags(result);
    ASSERT_EQ(back.chapters.size(), 4);
    const QList<int> depths{0, 1, 2, 0};
    for (qsizetype i = 0; i < depths.size(); ++i) {
        EXPECT_EQ(back.chapters[i].depth, depths[i]) << i;
    }
}

}  // namespace
}  // namespace pv
