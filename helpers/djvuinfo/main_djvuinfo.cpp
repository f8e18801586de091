// Reads a DjVu document's pages, metadata and outline for the other two programs, in a process
// of its own: a damaged document may crash or hang it, and the caller ends a stalled run.
#include "helpers/djvuinfo/djvu_info_program.h"

int main(int argc, char* argv[]) {
    return pv::RunDjvuInfo(argc, argv);
}
