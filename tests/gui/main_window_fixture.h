#pragma once

#include <QDeadlineTimer>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>

#include "gui/main_window.h"
#include "session/session.h"
#include "support/scripted_host.h"
#include "support/session_test.h"

namespace pv::test {

// A loaded main window over a scratch session, with the scripted host in front.
class MainWindowFixture : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        session = newSession(host);
        form = std::make_unique<MainWindow>(*session);
        ASSERT_TRUE(form->load());
    }
    template <class W>
    W* child(const char* name) {
        W* w = form->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Presses "Start Converting" and lets the window's events run, as its program would, until
    // the run has ended and the window has said how; `during` acts between those events, as a
    // person would while it converts. False when the run never ended.
    bool convert(const std::function<void()>& during = {}) {
        bool ended = false;
        const auto heard = QObject::connect(form.get(), &MainWindow::conversionFinished,
                                            [&ended] { ended = true; });
        child<QPushButton>("startButton")->click();
        // Far beyond any run here: only a run that hangs meets it.
        const QDeadlineTimer hung(std::chrono::minutes(10));
        while (!ended && !hung.hasExpired()) {
            QTest::qWait(1);
            if (during && !ended) {
                during();
            }
        }
        QObject::disconnect(heard);
        return ended;
    }

    // Presses an add button and lets the window's events run until the list took what it found.
    bool add(const char* button) {
        bool filled = false;
        const auto heard =
            QObject::connect(form.get(), &MainWindow::listFilled, [&filled] { filled = true; });
        child<QPushButton>(button)->click();
        const bool done = QTest::qWaitFor([&filled] { return filled; }, 600000);
        QObject::disconnect(heard);
        return done;
    }

    ScriptedHost host;
    std::unique_ptr<Session> session;
    std::unique_ptr<MainWindow> form;
};

}  // namespace pv::test
