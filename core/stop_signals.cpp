/*
 * Carries SIGINT and SIGTERM from the handler to the event loop through a non-blocking pipe. The
 * handler writes the signal number as one byte, and a QSocketNotifier on the read end calls
 * readSignal, which empties the pipe and passes each byte to the callback.
 */
#include "core/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

namespace pv {

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int number) {
    const unsigned char byte = static_cast<unsigned char>(number);
    // Only write is called, as it is allowed inside a handler; when the pipe is full the byte is
    // lost and the result ignored.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

void setHandler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

StopSignals::StopSignals(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal)) {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;  // the signals keep their default: the program ends at once
    }
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &StopSignals::readSignal);
    setHandler(&pv::onSignal);
}

StopSignals::~StopSignals() {
    setHandler(SIG_DFL);
    if (notifier_ != nullptr) {
        delete notifier_;
        ::close(signalPipe[0]);
        ::close(signalPipe[1]);
        signalPipe[0] = signalPipe[1] = -1;
    }
}

void StopSignals::readSignal() {
    unsigned char byte = 0;
    // The loop reads until the non-blocking pipe is empty, so several signals arriving before one
    // pump are all handled.
    while (::read(signalPipe[0], &byte, 1) == 1) {
        if (received_ == 0) {
            received_ = byte;
        }
        if (onSignal_) {
            onSignal_(byte);
        }
    }
}

}  // namespace pv
