#pragma once

namespace pv {

// Audio buffers of a few megabytes come and go all through a run. The C library otherwise raises
// its threshold for mapping large blocks to the largest one freed, after which such buffers are
// carved from the heap and their pages stay with the process: a long book's peak memory would
// grow with it. Called once by each program before it starts work.
void KeepLargeBuffersMapped();

}  // namespace pv
