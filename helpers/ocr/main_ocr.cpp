// Reads the text of scanned pages for the other two programs, and draws a document's cover, in a
// process of its own: decoding and recognising run on untrusted data, and the caller ends a
// stalled or stopped run by ending it.
#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "helpers/ocr/ocr_program.h"

int main(int argc, char* argv[]) {
    // The OpenMP runtime reads its limits when the library is loaded, before main: the program
    // starts itself again once with one thread per recogniser, or goes on as it is. It is started
    // by its own file name, so that process lists show it by name.
    const char* limit = std::getenv("OMP_THREAD_LIMIT");
    if (limit == nullptr || std::strcmp(limit, "1") != 0) {
        setenv("OMP_THREAD_LIMIT", "1", 1);
        char self[PATH_MAX];
        const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
        if (length > 0) {
            self[length] = '\0';
            execv(self, argv);
        }
    }
    return pv::RunOcr(argc, argv);
}
