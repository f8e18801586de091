/*
 * Writes lines to standard output with C stdio and keeps the first error number seen, using EIO
 * when the failing call left errno at 0.
 */
#include "core/standard_output.h"

#include <cerrno>
#include <cstdio>

namespace pv {

void PrintLine(const QByteArray& line, char end, int& failed) {
    if ((std::fputs(line.constData(), stdout) < 0 || std::fputc(end, stdout) == EOF ||
         std::fflush(stdout) != 0) &&
        failed == 0) {
        failed = errno != 0 ? errno : EIO;
    }
}

int StandardOutputError(int failed) {
    if (failed == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)) {
        failed = errno != 0 ? errno : EIO;
    }
    return failed;
}

}  // namespace pv
