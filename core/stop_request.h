#pragma once

#include <atomic>

namespace pv {

// Thrown out of long work that was asked to stop. It is not a failure: guards let it pass, and
// the run that catches it unwinds its tools and working files.
struct RunStopped {};

// A request that long work end at its next wait: closing the main window during a run, or a
// signal to the command line. Work that pumps events checks it after each pump.
class StopRequest {
  public:
    void request() { requested_ = true; }
    void clear() { requested_ = false; }
    bool requested() const { return requested_; }
    void throwIfRequested() const {
        if (requested_) {
            throw RunStopped{};
        }
    }

  private:
    std::atomic<bool> requested_{false};
};

}  // namespace pv
