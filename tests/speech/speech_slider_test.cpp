/*
 * Checks SpeechSlider against a RunState it shares with the test. While nothing is converting,
 * each change shows in the label and is written to the store. While converting, a change brings
 * one message from the ScriptedHost, and the slider goes back to the stored value or to its kind's
 * default. The tests read the ini file straight through QSettings, so a written value can be told
 * apart from an absent one.
 */
#include "speech/speech_slider.h"

#include <QSettings>

#include "core/run_state.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "support/scratch.h"
#include "support/scripted_host.h"

namespace pv {
namespace {

class SpeechSliderTest : public test::ScratchTest {
  protected:
    test::ScriptedHost host;
    RunState form;
};

TEST_F(SpeechSliderTest, EveryAcceptedChangeIsShownAndStored) {
    // Both sliders share one store, host and RunState, so each must write only its own kind's key.
    SpeechSlider volume(kVolumeSlider, store(), host, form);
    SpeechSlider rate(kRateSlider, store(), host, form);
    volume.change(35);
    rate.change(-10);
    EXPECT_EQ(volume.label(), "Volume Level = 35");
    EXPECT_EQ(rate.label(), "Speech Rate = -10");
    EXPECT_EQ(stored(keys::kVolumeLevel), "35");
    EXPECT_EQ(stored(keys::kSpeechRate), "-10");
    rate.change(99);
    EXPECT_EQ(rate.value(), 10) << "kept within -10..10";
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(SpeechSliderTest, ChangesDuringARunAreRefusedAndSetBack) {
    struct Case {
        const SliderKind& kind;
        const char* storedText;  // nullptr: nothing stored yet
        int attempt, setBack;
    };
    const Case cases[] = {
        {kVolumeSlider, "40", 70, 40},
        {kVolumeSlider, nullptr, 70, 100},  // the set-back default is 100, not 20
        {kRateSlider, "-3", 5, -3},
        {kRateSlider, nullptr, 5, 0},
    };
    for (const Case& c : cases) {
        // Each case gets its own ini file, named by attempt plus set-back (110, 170, 2 and 5), so
        // no case sees another case's stored value.
        SettingsStore fresh(path(QStringLiteral("c%1.ini").arg(c.attempt + c.setBack)));
        if (c.storedText != nullptr) {
            fresh.write(c.kind.setting, QString::fromLatin1(c.storedText).toInt());
        }
        SpeechSlider slider(c.kind, fresh, host, form);
        slider.showValueInLabel();
        const QString labelBefore = slider.label();
        // Cleared so that the check below counts only what this refused change says.
        host.messages.clear();
        form.setConverting(true);
        slider.change(c.attempt);
        EXPECT_EQ(host.messages,
                  QStringList{"You can not adjust because file is being saved now."});
        EXPECT_EQ(slider.value(), c.setBack) << c.kind.setting.key;
        EXPECT_EQ(slider.label(), labelBefore) << "the label is not touched";
        EXPECT_EQ(QSettings(fresh.fileName(), QSettings::IniFormat)
                      .value(QStringLiteral("Pagevoice/") + c.kind.setting.key, "<none>")
                      .toString(),
                  c.storedText != nullptr ? QString::fromLatin1(c.storedText) : "<none>");

        form.setConverting(false);
        // This value differs from the refused one, and the message count stays at one, so the
        // change raised no new message.
        slider.change(c.attempt == 5 ? 4 : 60);
        EXPECT_EQ(host.messages.size(), 1) << "accepted again after the run";
    }
}

}  // namespace
}  // namespace pv
