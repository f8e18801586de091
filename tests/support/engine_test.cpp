/*
 * Builds the test's SpeechEngine on its first call and returns that same engine on later calls.
 */
#include "support/engine_test.h"

namespace pv::test {

SpeechEngine& EngineTest::engine() {
    if (!engine_) {
        engine_ = std::make_unique<SpeechEngine>();
    }
    return *engine_;
}

}  // namespace pv::test
