#pragma once

#include "book/recognition_protocol.h"

namespace pv {

// Runs the program on its command line (see recognition_protocol.h); returns its exit code.
int RunOcr(int argc, const char* const argv[]);

}  // namespace pv
