#include "core/background_work.h"

#include "core/host_relay.h"

namespace pv {

BackgroundWork::BackgroundWork(Host& host, std::function<void(Host&)> work,
                               std::function<void()> done)
    : host_(host), work_(std::move(work)), done_(std::move(done)) {}

BackgroundWork::~BackgroundWork() {
    finish();
}

void BackgroundWork::finish() {
    abandoned_ = true;  // nobody is left to close a box the work waits on
    if (thread_) {
        thread_->wait();
    }
}

void BackgroundWork::pass(std::function<void()> call) {
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void BackgroundWork::start() {
    if (thread_) {
        return;
    }
    running_ = true;
    thread_.reset(QThread::create([this] {
        try {
            HostRelay relay(*this, host_, abandoned_);
            work_(relay);
        } catch (...) {
            // The work reports its own failures; whatever else escapes ends it, not the program.
        }
        pass([this] {
            running_ = false;
            if (done_) {
                done_();
            }
        });
    }));
    thread_->start();
}

}  // namespace pv
