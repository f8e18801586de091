#pragma once

namespace pv {

// Runs pending events of the application, if there is one. Small utilities call this where the
// program must stay responsive without knowing who is in front of it.
void PumpEvents();

}  // namespace pv
