#pragma once

namespace pv {

// Runs pending events of the application, if there is one. Small utilities call this where the
// program must stay responsive without knowing who is in front of it.
void PumpEvents();

// Asks the program to end. If it is asked while work is pumping events deep inside a handler, the
// next pump ends the process, as closing the main window must end the program at once.
void RequestExit(int code = 0);
bool ExitRequested();

}  // namespace pv
