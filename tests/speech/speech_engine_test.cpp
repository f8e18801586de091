/*
 * Tests SpeechEngine end to end. It checks that the voice list answers while a piece is spoken and
 * that an engine can be made again after one ends. It also checks where marks fall in the audio,
 * that output is the same whatever came before and however many speakers are used, that unknown
 * voices are rejected, and that a run can stop midway. Text reaches the engine through a supplier
 * that fills one chunk per call and returns false when none are left. Output goes to a
 * SpeechOutput made of a sample sink, a mark callback, an end-of-chunk callback and a stop query.
 */
#include "speech/speech_engine.h"

#include "support/scratch.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QMap>
#include <chrono>
#include <future>

namespace pv {
namespace {

using SpeechEngineTest = test::ScratchTest;

TEST_F(SpeechEngineTest, TheVoiceListAnswersWhileAPieceIsSpoken) {
    SpeechEngine engine;
    ASSERT_TRUE(engine.ready());
    const QList<VoiceInfo> before = engine.voices();
    ASSERT_FALSE(before.isEmpty());

    // The sink holds the engine in the middle of a piece until the test lets it go.
    std::promise<void> inPiece;
    std::promise<void> letGo;
    std::shared_future<void> released = letGo.get_future().share();
    bool first = true;
    auto speaking = std::async(std::launch::async, [&] {
        bool given = false;
        engine.speak(
            [&](QString& chunk) {
                chunk = QStringLiteral("The keeper climbed the stairs.");
                // Supplies a single chunk: the first call sets given to true and returns true, and
                // every later call returns false.
                return !std::exchange(given, true);
            },
            SpeakSettings{}, SpeechOutput{[&](const short*, int) {
                // Only the first block waits: it signals that a piece is under way, then holds
                // until the test lets go.
                if (std::exchange(first, false)) {
                    inPiece.set_value();
                    released.wait();
                }
                return true;
            }});
    });
    inPiece.get_future().wait();

    auto asking = std::async(std::launch::async, [&] { return engine.voices(); });
    // A generous bound only so that a wrong engine fails instead of hanging the suite.
    const bool answered = asking.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    // Released before the result is checked, so the speaking thread ends and get() returns even if
    // the voice list never answered.
    letGo.set_value();
    speaking.get();
    ASSERT_TRUE(answered) << "asking for the voices waited for the piece";
    const QList<VoiceInfo> during = asking.get();
    ASSERT_EQ(during.size(), before.size());
    for (int i = 0; i < during.size(); ++i) {
        EXPECT_EQ(during[i].identifier, before[i].identifier);
    }
}

TEST_F(SpeechEngineTest, AnEngineCanBeMadeAgainAfterTheLastOneEnded) {
    QString first;
    {
        SpeechEngine engine;
        ASSERT_TRUE(engine.ready());
        first = engine.voices().value(0).identifier;
    }
    SpeechEngine again;
    ASSERT_TRUE(again.ready());
    // A second engine, made after the first is destroyed, must be ready and list the same first
    // voice.
    EXPECT_EQ(again.voices().value(0).identifier, first);
    EXPECT_GT(again.sampleRate(), 0);
}

}  // namespace
}  // namespace pv

namespace pv {
namespace {

// Speaks `chunks`; returns the samples made and the marks reported (mark -> sample).
qint64 speakChunks(SpeechEngine& engine, const QStringList& chunks, QMap<int, qint64>* marks) {
    // Returns the total sample count. Marks go into the map, where a repeated mark keeps only its
    // last position.
    qint64 samples = 0;
    int next = 0;
    engine.speak(
        [&](QString& chunk) {
            if (next >= chunks.size()) {
                return false;
            }
            chunk = chunks[next++];
            return true;
        },
        SpeakSettings{},
        SpeechOutput{[&](const short*, int count) {
                         samples += count;
                         return true;
                     },
                     [&](int mark, qint64 sample) { marks->insert(mark, sample); }});
    return samples;
}

TEST_F(SpeechEngineTest, AMarkReportsWhereItFallsInTheAudio) {
    SpeechEngine engine;
    ASSERT_TRUE(engine.ready());
    const QString first = QStringLiteral("The keeper climbed the long stairs of the tower. ");
    const QString second = QStringLiteral("Then he lit the lamp and watched the sea. ");
    const QChar mark3(char16_t(kFirstMark + 3));
    const QChar mark7(char16_t(kFirstMark + 7));
    QMap<int, qint64> none;
    const qint64 firstAlone = speakChunks(engine, {first}, &none);
    const qint64 bothAlone = speakChunks(engine, {first + second}, &none);
    ASSERT_TRUE(none.isEmpty());

    // Marks at the start of a chunk (where the speaker puts them), two of them together.
    const QChar mark8(char16_t(kFirstMark + 8));
    QMap<int, qint64> marks;
    // Mark 3 opens chunk two and should land near the first chunk's length. Marks 7 and 8 open
    // chunk three at one sample near where both sentences end. All of these must fall within 10
    // percent of firstAlone.
    const qint64 total =
        speakChunks(engine, {first, mark3 + second, QString(mark7) + mark8 + first}, &marks);
    ASSERT_EQ(marks.keys(), (QList<int>{3, 7, 8}));
    EXPECT_EQ(marks[7], marks[8]);
    EXPECT_NEAR(static_cast<double>(marks[3]), static_cast<double>(firstAlone),
                0.1 * static_cast<double>(firstAlone));
    EXPECT_NEAR(static_cast<double>(marks[7]), static_cast<double>(bothAlone),
                0.1 * static_cast<double>(firstAlone));
    EXPECT_LT(marks[7], total);
    // A mark is never spoken: the audio is as long as without it.
    EXPECT_NEAR(static_cast<double>(total), static_cast<double>(bothAlone + firstAlone),
                0.05 * static_cast<double>(total));
}

// What one speaking call made: a digest of its samples, their number, the marks and where each
// chunk's audio ended.
struct Spoken {
    // SHA-1 over the raw bytes of every sample, two bytes each, so equal digests mean identical
    // audio.
    QByteArray digest;
    qint64 samples = 0;
    QMap<int, qint64> marks;
    // The running sample count each time the end-of-chunk callback fires; its flag is ignored.
    QList<qint64> chunkEnds;
};

Spoken speakAll(SpeechEngine& engine, const QStringList& chunks, SpeakSettings settings) {
    Spoken out;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    int next = 0;
    engine.speak(
        [&](QString& chunk) {
            if (next >= chunks.size()) {
                return false;
            }
            chunk = chunks[next++];
            return true;
        },
        settings,
        SpeechOutput{[&](const short* samples, int count) {
                         hash.addData(QByteArrayView(reinterpret_cast<const char*>(samples),
                                                     qsizetype{count} * 2));
                         out.samples += count;
                         return true;
                     },
                     [&](int mark, qint64 sample) { out.marks.insert(mark, sample); },
                     [&](bool) { out.chunkEnds.append(out.samples); }});
    out.digest = hash.result();
    return out;
}

// Enough chunks that they are spoken by several speaker programs, with marks along the way.
QStringList manyChunks() {
    QStringList chunks;
    // Chunk i opens with mark i, so mark 0 sits at the very start. The chapter number is filled in
    // before the sentence is repeated four times, so all four copies name the same chapter.
    for (int i = 0; i < 40; ++i) {
        chunks.append(QString(QChar(char16_t(kFirstMark + i))) +
                      QStringLiteral("Chapter %1. The keeper climbed the long stairs of the old "
                                     "tower, and then he lit the lamp and watched the grey sea "
                                     "for a while before the night came down. ")
                          .arg(i + 1)
                          .repeated(4));
    }
    return chunks;
}

TEST_F(SpeechEngineTest, TheSameTextGivesTheSameSamplesHoweverManyCallsCameBefore) {
    SpeechEngine engine;
    ASSERT_TRUE(engine.ready());
    const QStringList chunks = manyChunks();
    SpeakSettings one;
    one.speakers = 1;
    SpeakSettings three = one;
    three.speakers = 3;
    const Spoken first = speakAll(engine, chunks, one);
    ASSERT_GT(first.samples, 0);
    // Forty chunks give forty marks and forty chunk ends, and the last end equals the total sample
    // count.
    ASSERT_EQ(first.marks.size(), chunks.size());
    ASSERT_EQ(first.chunkEnds.size(), chunks.size()) << "each chunk's end is told, in order";
    EXPECT_EQ(first.chunkEnds.last(), first.samples);
    // Speaking something else in between changes nothing; nor does the number of speakers.
    speakAll(engine, {QStringLiteral("Something else entirely, in between.")}, one);
    // Runs with three speakers and again with one must match the first run in digest, marks and
    // chunk ends.
    for (const SpeakSettings& settings : {one, three, one}) {
        const Spoken again = speakAll(engine, chunks, settings);
        EXPECT_EQ(again.digest, first.digest) << settings.speakers << " speakers";
        EXPECT_EQ(again.marks, first.marks);
        EXPECT_EQ(again.chunkEnds, first.chunkEnds);
    }
    // Each mark falls at the end of the chunk before it.
    for (int i = 1; i < chunks.size(); ++i) {
        // Mark i is reported at the sample count where chunk i-1 ended; for example, mark 1 falls
        // at the end of chapter 1.
        EXPECT_EQ(first.marks[i], first.chunkEnds[i - 1]) << i;
    }
}

TEST_F(SpeechEngineTest, AnUnknownVoiceOrEngineIsReportedAsUnavailable) {
    SpeechEngine engine;
    // An unknown voice under a known engine prefix and an unknown engine prefix must both throw
    // VoiceUnavailable.
    for (const char* key : {"espeak-ng:xyz/none", "nosuch:voice"}) {
        SpeakSettings settings;
        settings.voice = VoiceKey::Parse(QString::fromLatin1(key));
        EXPECT_THROW(speakAll(engine, {QStringLiteral("hello")}, settings), VoiceUnavailable)
            << key;
    }
    // Passes when the temporary folder is empty or holds no name containing "speaker-".
    EXPECT_TRUE(leftInTemp().isEmpty() || !leftInTemp().join(u' ').contains(u"speaker-"))
        << "the speakers' files are gone";
}

TEST_F(SpeechEngineTest, AStopEndsTheSpeakersAndLeavesNoFiles) {
    SpeechEngine engine;
    bool stop = false;
    int next = 0;
    const QStringList chunks = manyChunks();
    SpeakSettings settings;
    settings.speakers = 2;
    qint64 samples = 0;
    int spokenChunks = 0;
    engine.speak(
        [&](QString& chunk) {
            if (next >= chunks.size()) {
                return false;
            }
            chunk = chunks[next++];
            return true;
        },
        settings,
        SpeechOutput{[&](const short*, int count) {
                         samples += count;
                         return true;
                     },
                     {},
                     [&](bool) {
                         ++spokenChunks;
                         stop = true;
                     },
                     [&] { return stop; }});
    EXPECT_GT(samples, 0);
    // Fewer than forty chunk ends means the run ended early instead of waiting for every speaker
    // group.
    EXPECT_LT(spokenChunks, chunks.size()) << "the later groups were not waited for";
    EXPECT_FALSE(leftInTemp().join(u' ').contains(u"speaker-"))
        << leftInTemp().join(u' ').toStdString();
}

}  // namespace
}  // namespace pv
