/*
 * Runs queued events, but only when an application object exists.
 */
#include "core/event_pump.h"

#include <QCoreApplication>

namespace pv {

void PumpEvents() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::processEvents();
    }
}

}  // namespace pv
