#pragma once

#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

#include "core/host.h"

namespace pv {

// Work on a thread of its own for something that lives on the window's thread, so that thread
// never waits inside a loop: `work` gets a host that passes its boxes over to `host` (see
// HostRelay), and `done` runs afterwards on the thread that made this object. What the work
// reports meanwhile goes over with pass(). Letting it go while the work runs waits for the work,
// which by then should have been asked to stop.
class BackgroundWork : public QObject {
    Q_OBJECT
  public:
    BackgroundWork(Host& host, std::function<void(Host&)> work, std::function<void()> done);
    ~BackgroundWork() override;

    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    void start();
    // Stops waiting on boxes for the work and waits until it has ended; `done` is not called.
    // The object stays usable for the work until then.
    void finish();
    // From start() until `done` has been called.
    bool running() const { return running_; }
    // Runs `call` on the thread that made this object, after what was passed before it.
    void pass(std::function<void()> call);

  private:
    Host& host_;
    std::function<void(Host&)> work_;
    std::function<void()> done_;
    std::unique_ptr<QThread> thread_;
    std::atomic<bool> abandoned_{false};
    bool running_ = false;
};

}  // namespace pv
