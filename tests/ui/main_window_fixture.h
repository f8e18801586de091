#pragma once

#include <QWidget>
#include <memory>

#include "session/session.h"
#include "support/scratch.h"
#include "support/scripted_host.h"
#include "ui/main_window.h"

namespace pv::test {

// A loaded main window over a scratch session, with the scripted host in front.
class MainWindowFixture : public ScratchTest {
  protected:
    void SetUp() override {
        ScratchTest::SetUp();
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

    ScriptedHost host;
    std::unique_ptr<Session> session;
    std::unique_ptr<MainWindow> form;
};

}  // namespace pv::test
