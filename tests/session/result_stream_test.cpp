// What a finished result holds as players read it: the Info frame before the audio.
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/mpegproperties.h>

#include <QFile>
#include <QProcess>

#include "audio/audio_tags.h"
#include "conversion/conversion_run.h"
#include "session/session.h"
#include "session/start_up.h"
#include "support/audio.h"
#include "support/scripted_host.h"
#include "support/session_test.h"

namespace pv {
namespace {

constexpr int kSampleRate = 22050;
constexpr int kSamplesPerFrame = 576;

quint32 bigEndian(const QByteArray& bytes, qsizetype at, int count) {
    quint32 value = 0;
    for (int i = 0; i < count; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

class ResultStreamTest : public test::SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        session = newSession(host);
        ASSERT_TRUE(StartUp(*session));
        outFolder = makeFolder(QStringLiteral("out"));
        session->output.setOutputFolder(outFolder + u'/');
    }
    RunOutcome run() { return session->newConversionRun().start(); }
    // The bytes after the ID3 tag.
    static QByteArray audioOf(const QString& mp3) {
        TagLib::MPEG::File file(QFile::encodeName(mp3).constData(), false);
        const qint64 tagBytes =
            file.ID3v2Tag(false) != nullptr ? file.ID3v2Tag(false)->header()->completeTagSize() : 0;
        QFile raw(mp3);
        raw.open(QIODevice::ReadOnly);
        return raw.readAll().mid(tagBytes);
    }

    test::ScriptedHost host;
    std::unique_ptr<Session> session;
    QString outFolder;
};

TEST_F(ResultStreamTest, AnInfoFrameBeforeTheAudioGivesItsExactLength) {
    // Long enough for several segments, so that joined ones are counted too. Each page its own:
    // lines on every page would be taken for page furniture.
    QStringList pages;
    for (const char* thing : {"lamp", "stairs", "ships", "wind", "book", "door"}) {
        pages << QStringLiteral(
                     "The keeper thought about the %1 every evening of the long year.\n"
                     "She wrote down what the %1 had been like in a small book.\n"
                     "In the morning the %1 was still there, and so was the sea.\n")
                     .arg(QLatin1String(thing));
    }
    const QString book = makeDocument(QStringLiteral("keeper.djvu"), pages);
    test::SetOutlineAndMetadata(book, "(bookmarks (\"Lamp\" \"#1\") (\"Book\" \"#5\"))", {});
    session->documents.add(book);
    const RunOutcome r = run();
    ASSERT_EQ(r.produced.size(), 1) << r.notProduced.join('\n').toStdString();
    const QString result = r.produced.first();

    TagLib::MPEG::File file(QFile::encodeName(result).constData());
    ASSERT_TRUE(file.isValid());
    ASSERT_NE(file.ID3v2Tag(false), nullptr);
    const qint64 tagBytes = file.ID3v2Tag(false)->header()->completeTagSize();
    ASSERT_GT(tagBytes, 0);
    const QByteArray audio = audioOf(result);
    // MPEG-2 mono: the Xing header follows four header bytes and nine of side information.
    constexpr int kXing = 13;
    ASSERT_EQ(audio.mid(kXing, 4), "Xing") << "an \"Info\" label makes readers divide by its rate";
    const quint32 frames = bigEndian(audio, kXing + 8, 4);
    const quint32 bytes = bigEndian(audio, kXing + 12, 4);
    EXPECT_EQ(bytes, audio.size()) << "the stream's bytes, the Info frame's with them";
    ASSERT_EQ(audio.mid(kXing + 120, 4), "LAME");
    const quint32 delayAndPadding = bigEndian(audio, kXing + 120 + 21, 3);
    const int delay = static_cast<int>(delayAndPadding >> 12);
    const int padding = static_cast<int>(delayAndPadding & 0xFFF);
    EXPECT_EQ(delay, 576) << "the encoder's own delay";
    EXPECT_GT(padding, 0);

    // The decoder cuts the delay and padding the tag gives: what is left is the speech.
    const test::Audio decoded = test::DecodeMp3(result);
    ASSERT_TRUE(decoded.valid);
    const qint64 heard = qint64(frames) * kSamplesPerFrame - delay - padding;
    EXPECT_EQ(static_cast<qint64>(decoded.samples.size()), heard);
    EXPECT_GT(decoded.seconds(), 40.0) << "several segments";
    const AudioTags tags = ReadAudioTags(result);
    ASSERT_EQ(tags.chapters.size(), 2);
    EXPECT_EQ(tags.chapters[0].startMs, 0);
    EXPECT_NEAR(tags.lengthMs, heard * 1000 / kSampleRate, 1) << "the last chapter ends there";
    // A reader that counts the frames the Info frame gives, as most do, is off by the delay and
    // padding alone: under 0.05% of an hour's book.
    const TagLib::MPEG::Properties* properties = file.audioProperties();
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->xingHeader() != nullptr, true);
    EXPECT_NEAR(properties->lengthInMilliseconds(), decoded.seconds() * 1000,
                1.0 + (delay + padding) * 1000.0 / kSampleRate);
    EXPECT_TRUE(ReadFinishedMp3(result).whole) << "the Info frame is in the audio's hash";
    // eyeD3 takes a stream labelled "Info" for constant bit rate and divides by the first frame's.
    QProcess eyed3;
    eyed3.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import sys, eyed3; eyed3.log.setLevel('ERROR'); "
                                "print(eyed3.load(sys.argv[1]).info.time_secs)"),
                 result});
    ASSERT_TRUE(eyed3.waitForFinished(60000));
    ASSERT_EQ(eyed3.exitCode(), 0) << eyed3.readAllStandardError().toStdString();
    EXPECT_NEAR(eyed3.readAllStandardOutput().trimmed().toDouble(), decoded.seconds(),
                decoded.seconds() * 0.01 + 0.1);
}

TEST_F(ResultStreamTest, ASkippedResultGetsTheTrackNumberOfThisRunWithoutBeingMadeAgain) {
    const QStringList words{QStringLiteral("The keeper climbed the stairs."),
                            QStringLiteral("She lit the lamp."),
                            QStringLiteral("The ships passed in the night.")};
    QStringList documents;
    for (qsizetype i = 0; i < words.size(); ++i) {
        documents << makeDocument(QStringLiteral("doc%1.djvu").arg(i + 1), {words[i]});
        session->documents.add(documents.last());
    }
    session->text.setSkipFinished(true);
    ASSERT_EQ(run().produced.size(), 3);
    const QString third = outFolder + QStringLiteral("/doc3.mp3");
    ASSERT_EQ(ReadAudioTags(third).track, 3);
    const QByteArray cover = ReadAudioTags(third).cover;
    ASSERT_FALSE(cover.isEmpty());
    const QByteArray audio = audioOf(third);

    // The third alone, then the first and third: each time it is left as it was but for its
    // number.
    const struct {
        QStringList listed;
        int track;
        int trackCount;
    } cases[] = {{{documents[2]}, 1, 1}, {{documents[0], documents[2]}, 2, 2}};
    for (const auto& c : cases) {
        session->documents.clear();
        for (const QString& document : c.listed) {
            session->documents.add(document);
        }
        const RunOutcome r = run();
        EXPECT_TRUE(r.complete());
        EXPECT_TRUE(r.produced.isEmpty());
        EXPECT_TRUE(r.alreadyDone.contains(third));
        const AudioTags tags = ReadAudioTags(third);
        EXPECT_EQ(tags.track, c.track);
        EXPECT_EQ(tags.trackCount, c.trackCount);
        EXPECT_EQ(tags.title, "doc3") << "the rest of the tag is kept";
        EXPECT_EQ(tags.cover, cover);
        EXPECT_EQ(audioOf(third), audio) << "the audio is not made again";
        EXPECT_TRUE(ReadFinishedMp3(third).whole);
    }
}

}  // namespace
}  // namespace pv
