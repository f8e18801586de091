/*
 * Writes a line and its end character to standard output, keeping in `failed` the first error
 * number seen across calls.
 */
#include "platform/standard_output.h"

#include <cerrno>
#include <cstdio>

namespace pv {

void PrintLine(const QByteArray& line, char end, int& failed) {
    if ((std::fputs(line.constData(), stdout) < 0 || std::fputc(end, stdout) == EOF ||
         std::fflush(stdout) != 0) &&
        failed == 0) {
        // An error that leaves errno at zero still counts, as EIO, so `failed` never stays 0 after
        // a failed write.
        failed = errno != 0 ? errno : EIO;
    }
}

}  // namespace pv
