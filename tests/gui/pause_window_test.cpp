/*
 * Tests the pause-settings window by building PauseSettings over the scratch store and the
 * scripted host, then a PauseWindow over those settings, then opening it and finding its children
 * by object name. The first test checks that opening hides the window given as parent and that
 * each way of closing shows it again in its old place. The second test checks that moving a slider
 * writes to the store at once and that a "?" button sends its message through the host.
 */
#include "gui/pause_window.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "core/settings_keys.h"
#include "gui/accessible_tree.h"
#include "speech/pause_settings.h"
#include "support/scratch.h"
#include "support/scripted_host.h"

namespace pv {
namespace {

class PauseWindowTest : public test::ScratchTest {
  protected:
    // Collects what the window shows the user, read back as host.messages after a help button is
    // clicked.
    test::ScriptedHost host;
};

TEST_F(PauseWindowTest, OpensOverAHiddenMainWindowAndGivesItBackEitherWay) {
    QWidget mainWindow;
    mainWindow.setGeometry(150, 90, 400, 300);
    mainWindow.show();
    // Taken after show(), so each round's comparison catches any move or resize made while the
    // main window was hidden.
    const QRect where = mainWindow.geometry();
    // Space is stored as 2 before the settings are built, so every opening must show 2 on the
    // space slider and label; period is never written and shows 0.
    store().write(keys::kSpace, 2);
    PauseSettings pauses(store(), host);
    PauseWindow form(pauses, &mainWindow);
    EXPECT_EQ(form.windowTitle(), "Pause Between Options");
    EXPECT_TRUE(form.windowIcon().availableSizes().contains(QSize(48, 48)));

    // Three rounds close the window a different way each time: button, close(), Escape. Reopening
    // in the next round must still read the stored values and hide the main window again.
    for (int way = 0; way < 3; ++way) {
        form.open();
        EXPECT_FALSE(mainWindow.isVisible());
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.findChild<QSlider*>("spaceSlider")->value(), 2);
        EXPECT_EQ(form.findChild<QLabel*>("spaceLabel")->text(), "Pause After Space = 2");
        EXPECT_EQ(form.findChild<QLabel*>("periodLabel")->text(), "Pause After Period = 0");
        if (way == 0) {
            form.findChild<QPushButton*>("closeButton")->click();  // "Close"
        } else if (way == 1) {
            form.close();  // the window's own close box
        } else {
            QTest::keyClick(&form, Qt::Key_Escape);
        }
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(mainWindow.isVisible()) << way;
        EXPECT_EQ(mainWindow.geometry(), where) << way;
    }
}

TEST_F(PauseWindowTest, SlidersStoreAtOnceAndQuestionMarksExplain) {
    PauseSettings pauses(store(), host);
    PauseWindow form(pauses, nullptr);
    form.open();
    // Each name is the shared prefix of a group box and its slider, found as name + "Group" and
    // name + "Slider".
    const std::pair<const char*, const char*> groups[] = {
        {"period", "Pause After Period Option"},
        {"comma", "Pause After Comma Option"},
        {"space", "Pause After Space Option"},
        {"number", "Pause After Number Option"},
    };
    for (const auto& [name, caption] : groups) {
        QGroupBox* g = form.findChild<QGroupBox*>(QString::fromLatin1(name) + "Group");
        ASSERT_NE(g, nullptr) << name;
        EXPECT_EQ(g->title(), caption);
        QSlider* s = form.findChild<QSlider*>(QString::fromLatin1(name) + "Slider");
        ASSERT_NE(s, nullptr) << name;
        // Every slider runs up to 3, and a page key moves it by a single step.
        EXPECT_EQ(s->maximum(), 3);
        EXPECT_EQ(s->pageStep(), 1);
    }
    // No close follows, so setValue alone must already have stored the value, as the text "3".
    form.findChild<QSlider*>("periodSlider")->setValue(3);
    EXPECT_EQ(stored(keys::kPeriod), "3");
    EXPECT_EQ(form.findChild<QLabel*>("periodLabel")->text(), "Pause After Period = 3");
    form.findChild<QPushButton*>("commaHelpButton")->click();
    EXPECT_EQ(host.messages, QStringList{"This will pause after comma."});
    // A screen reader names every slider and every "?" for what it serves.
    EXPECT_EQ(test::PoorlyNamed(&form), QStringList());
}

}  // namespace
}  // namespace pv
