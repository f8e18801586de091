/*
 * Setting glibc's mmap threshold explicitly fixes it at 256 KiB.
 */
#include "core/memory_use.h"

#include <malloc.h>

namespace pv {

void KeepLargeBuffersMapped() {
    constexpr int kMapFromBytes = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, kMapFromBytes);
}

}  // namespace pv
