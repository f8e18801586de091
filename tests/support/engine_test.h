#pragma once

#include <memory>

#include "speech/speech_engine.h"
#include "support/scratch.h"

namespace pv::test {

// A scratch test that speaks: its own speech engine, made on first use.
class EngineTest : public ScratchTest {
  protected:
    SpeechEngine& engine();

  private:
    std::unique_ptr<SpeechEngine> engine_;
};

}  // namespace pv::test
