/*
 * Tests PauseSettings over a scratch settings store and a scripted host. The four pause rows start
 * at zero, each change is stored at once and clamped to 0..3, and a new object reads the stored
 * values back. Each row's explanation reaches the host as a message.
 */
#include "speech/pause_settings.h"

#include "core/settings_keys.h"
#include "support/scratch.h"
#include "support/scripted_host.h"

namespace pv {
namespace {

class PauseSettingsTest : public test::ScratchTest {
  protected:
    test::ScriptedHost host;
};

TEST_F(PauseSettingsTest, StartsAtNoPauseAndStoresEveryChange) {
    PauseSettings pauses(store(), host);
    pauses.activate();
    const char* labels[] = {"Pause After Period = 0", "Pause After Comma = 0",
                            "Pause After Space = 0", "Pause After Number = 0"};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(pauses.label(row), labels[row]);
    }
    pauses.change(1, 2);
    // Nine is over the limit, so row 3 stores 3 and later reads back 3.
    pauses.change(3, 9);
    EXPECT_EQ(pauses.label(1), "Pause After Comma = 2");
    EXPECT_EQ(stored(keys::kComma), "2");
    EXPECT_EQ(stored(keys::kNumber), "3") << "kept within 0..3";

    PauseSettings reopened(store(), host);
    reopened.activate();
    EXPECT_EQ(reopened.value(1), 2);
    EXPECT_EQ(reopened.value(3), 3);
}

TEST_F(PauseSettingsTest, EachQuestionMarkExplainsItsPause) {
    PauseSettings pauses(store(), host);
    for (int row = 0; row < 4; ++row) {
        // Explanations work without activate(), and each row adds one message in row order.
        pauses.explain(row);
    }
    EXPECT_EQ(host.messages,
              (QStringList{"This will pause after period, question mark, or exclamation point.",
                           "This will pause after comma.",
                           "This will pause after each space between words.",
                           "This will pause after number."}));
}

}  // namespace
}  // namespace pv
