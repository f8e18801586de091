/*
 * Keeps an exit request in atomic flags, so that any later pump ends the process with the
 * requested code, even one deep inside a handler.
 */
#include "platform/event_pump.h"

#include <QCoreApplication>
#include <atomic>
#include <cstdlib>

namespace pv {

namespace {
std::atomic<bool> exitRequested{false};
std::atomic<int> exitCode{0};
}  // namespace

void PumpEvents() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::processEvents();
    }
    if (exitRequested) {
        std::exit(exitCode);
    }
}

void RequestExit(int code) {
    exitCode = code;
    exitRequested = true;
    QCoreApplication::exit(code);
}

bool ExitRequested() {
    return exitRequested;
}

}  // namespace pv
