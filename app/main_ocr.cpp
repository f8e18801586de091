// Reads the text of scanned pages for the other two programs, in a process of its own: decoding
// and recognising run on untrusted data, and the caller ends a stalled or stopped run by ending it.
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/ocr_program.h"

int main(int argc, char* argv[]) {
    // The OpenMP runtime reads its limits when the library is loaded, before main: the program
    // starts itself again once with one thread per recogniser, or goes on as it is.
    const char* limit = std::getenv("OMP_THREAD_LIMIT");
    if (limit == nullptr || std::strcmp(limit, "1") != 0) {
        setenv("OMP_THREAD_LIMIT", "1", 1);
        execv("/proc/self/exe", argv);
    }
    return pv::RunOcr(argc, argv);
}
