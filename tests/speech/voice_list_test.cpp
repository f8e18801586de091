#include "speech/voice_list.h"

#include "base/settings_keys.h"
#include "platform/speech_engine.h"
#include "support/scratch.h"
#include "support/scripted_host.h"

namespace pv {
namespace {

class VoiceListTest : public test::ScratchTest {
  protected:
    test::ScriptedHost host;
};

TEST_F(VoiceListTest, FillsInTheEnginesOrderAndRestoresTheStoredPosition) {
    VoiceList voices(engine(), store(), host);
    ASSERT_TRUE(voices.load());
    const QList<VoiceInfo> installed = engine().voices();
    ASSERT_EQ(voices.items().size(), installed.size());
    for (int i = 0; i < installed.size(); ++i) {
        EXPECT_EQ(voices.items()[i], installed[i].displayName);
    }
    // Nothing stored: the engine's default voice, not whatever sorts first.
    EXPECT_EQ(voices.index(), SpeechEngine::DefaultVoiceIndex(installed));
    EXPECT_EQ(stored(keys::kVoiceIndex), "<none>") << "loading does not store";

    const struct {
        const char* stored;
        int index;
    } cases[] = {{"3", 3}, {"2.2", 2}, {"abc", 0}, {"99999", -1}, {"-4", -1}};
    for (const auto& c : cases) {
        store().write(keys::kVoiceIndex, QString::fromLatin1(c.stored));
        ASSERT_TRUE(voices.load());
        EXPECT_EQ(voices.index(), c.index) << c.stored;
        EXPECT_EQ(stored(keys::kVoiceIndex), QString::fromLatin1(c.stored)) << "left as it was";
    }
}

TEST_F(VoiceListTest, APickIsStoredAtOnce) {
    VoiceList voices(engine(), store(), host);
    ASSERT_TRUE(voices.load());
    voices.select(5);
    EXPECT_EQ(stored(keys::kVoiceIndex), "5");
    EXPECT_EQ(voices.index(), 5);
}

TEST_F(VoiceListTest, RefreshAndTheAdviceButtons) {
    VoiceList voices(engine(), store(), host);
    voices.refresh();
    EXPECT_EQ(host.messages,
              QStringList{"Done.\r\rList has been refreshed with the latest voices found within "
                          "the eSpeak NG speech engine."});
    host.messages.clear();
    host.yesNoAnswers = {false, true};
    voices.addVoices();
    voices.addLanguages();
    EXPECT_EQ(host.messages,
              (QStringList{
                  "This software uses eSpeak NG text-to-speech (TTS) as its backbone. If you "
                  "would like to add voices, you need to:\r\n\r\n1. Download them from the "
                  "web.\r\n2. Install them to the eSpeak NG speech engine.\r\n2. Click the "
                  "'Refresh List' button in this software.\r\n\r\nWould you like to see the "
                  "voices available for download on the web?",
                  "This software uses eSpeak NG text-to-speech (TTS) as its backbone. If you "
                  "would like to add languages, you need download and install them.\r\n\r\nWould "
                  "you like to open the eSpeak NG website now?"}));
    EXPECT_EQ(host.openedUrls,
              QStringList{"https://github.com/espeak-ng/espeak-ng/blob/master/docs/languages.md"});
}

TEST_F(VoiceListTest, NoUsableEngineSaysSoAndLeavesTheListAlone) {
    qputenv("ESPEAK_DATA_PATH", makeFolder(QStringLiteral("empty")).toUtf8());
    VoiceList voices(engine(), store(), host);
    EXPECT_FALSE(voices.load());
    EXPECT_TRUE(voices.items().isEmpty());
    voices.refresh();
    EXPECT_EQ(host.messages, (QStringList{"No voices found within the eSpeak NG speech engine.",
                                          "No voices found within the eSpeak NG speech engine."}))
        << "no refresh text after a failure";
}

}  // namespace
}  // namespace pv
