#include "platform/speech_engine.h"

#include <gtest/gtest.h>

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
