#pragma once

#include "book/facts_protocol.h"

namespace pv {

// Runs the program on its command line (see facts_protocol.h); returns its exit code.
int RunDjvuInfo(int argc, const char* const argv[]);

}  // namespace pv
