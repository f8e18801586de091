#pragma once

#include <memory>

#include "session/session.h"
#include "support/engine_test.h"

namespace pv::test {

// A scratch test with the whole program assembled over its store, engine and folders.
class SessionTest : public EngineTest {
  protected:
    // A session with `host` in front.
    std::unique_ptr<Session> newSession(Host& host);
};

}  // namespace pv::test
