/*
 * Tests the pause dialog Form2 over a PauseSettings built from the scratch store and the scripted
 * host. Opening the dialog hides its parent and loads the sliders and labels from the store.
 * Closing it by its Close button or by its close box shows the parent again. Each of the four
 * groups has a slider from 0 to 3 with a step of one, and moving a slider writes the store at
 * once.
 */
#include "voice/form2.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "frame/settings_keys.h"
#include "support/scratch.h"
#include "support/scripted_host.h"
#include "voice/pause_settings.h"

namespace pv {
namespace {

class Form2Test : public test::ScratchTest {
  protected:
    test::ScriptedHost host;
};

TEST_F(Form2Test, OpensOverAHiddenMainWindowAndGivesItBackEitherWay) {
    QWidget mainWindow;
    mainWindow.show();
    // Space is stored before the dialog exists, so opening it must read the store; period is unset
    // and shows 0.
    store().write(keys::kSpace, 2);
    PauseSettings pauses(store(), host);
    Form2 form(pauses, &mainWindow);
    EXPECT_EQ(form.windowTitle(), "Pause Between Options");

    // Two rounds, one for each way of closing; the second open also shows that the dialog can be
    // reopened.
    for (int way = 0; way < 2; ++way) {
        form.open();
        EXPECT_FALSE(mainWindow.isVisible());
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.findChild<QSlider*>("Slider3")->value(), 2);
        EXPECT_EQ(form.findChild<QLabel*>("lblSpace")->text(), "Pause After Space = 2");
        EXPECT_EQ(form.findChild<QLabel*>("lblPeriod")->text(), "Pause After Period = 0");
        if (way == 0) {
            form.findChild<QPushButton*>("PushButton1")->click();  // "Close"
        } else {
            form.close();  // the window's own close box
        }
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(mainWindow.isVisible()) << way;
    }
}

TEST_F(Form2Test, SlidersStoreAtOnceAndQuestionMarksExplain) {
    PauseSettings pauses(store(), host);
    Form2 form(pauses, nullptr);
    form.open();
    const char* groups[] = {"Pause After Period Option", "Pause After Comma Option",
                            "Pause After Space Option", "Pause After Number Option"};
    for (int row = 0; row < 4; ++row) {
        QGroupBox* g = form.findChild<QGroupBox*>(QStringLiteral("Frame%1").arg(row + 1));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->title(), groups[row]);
        QSlider* s = form.findChild<QSlider*>(QStringLiteral("Slider%1").arg(row + 1));
        EXPECT_EQ(s->maximum(), 3);
        EXPECT_EQ(s->pageStep(), 1);
    }
    form.findChild<QSlider*>("Slider1")->setValue(3);
    EXPECT_EQ(store().read(keys::kPeriod, 0), "3");
    EXPECT_EQ(form.findChild<QLabel*>("lblPeriod")->text(), "Pause After Period = 3");
    form.findChild<QPushButton*>("PushButton3")->click();
    EXPECT_EQ(host.messages, QStringList{"This will pause after comma."});
}

}  // namespace
}  // namespace pv
