#include "platform/speech_engine.h"

#include <gtest/gtest.h>

#include <QMap>
#include <chrono>
#include <future>

namespace pv {
namespace {

TEST(SpeechEngine, TheVoiceListAnswersWhileAPieceIsSpoken) {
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
                return !std::exchange(given, true);
            },
            SpeakSettings{},
            [&](const short*, int) {
                if (std::exchange(first, false)) {
                    inPiece.set_value();
                    released.wait();
                }
                return true;
            });
    });
    inPiece.get_future().wait();

    auto asking = std::async(std::launch::async, [&] { return engine.voices(); });
    // A generous bound only so that a wrong engine fails instead of hanging the suite.
    const bool answered = asking.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    letGo.set_value();
    speaking.get();
    ASSERT_TRUE(answered) << "asking for the voices waited for the piece";
    const QList<VoiceInfo> during = asking.get();
    ASSERT_EQ(during.size(), before.size());
    for (int i = 0; i < during.size(); ++i) {
        EXPECT_EQ(during[i].identifier, before[i].identifier);
    }
}

TEST(SpeechEngine, AnEngineCanBeMadeAgainAfterTheLastOneEnded) {
    QString first;
    {
        SpeechEngine engine;
        ASSERT_TRUE(engine.ready());
        first = engine.voices().value(0).identifier;
    }
    SpeechEngine again;
    ASSERT_TRUE(again.ready());
    EXPECT_EQ(again.voices().value(0).identifier, first);
    EXPECT_GT(again.sampleRate(), 0);
}

}  // namespace
}  // namespace pv

namespace pv {
namespace {

// Speaks `chunks`; returns the samples made and the marks reported (mark -> sample).
qint64 speakChunks(SpeechEngine& engine, const QStringList& chunks, QMap<int, qint64>* marks) {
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
        [&](const short*, int count) {
            samples += count;
            return true;
        },
        [&](int mark, qint64 sample) { marks->insert(mark, sample); });
    return samples;
}

TEST(SpeechEngine, AMarkReportsWhereItFallsInTheAudio) {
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

}  // namespace
}  // namespace pv
