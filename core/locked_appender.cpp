/*
 * Appends one line per call: it opens in append mode, takes an exclusive flock, writes once and
 * closes, and closing also drops the lock. The first errno met is kept and turned into error_.
 */
#include "core/locked_appender.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

namespace pv {

bool LockedAppender::append(const QByteArray& line) {
    const int fd = ::open(QFile::encodeName(path_).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    int err = 0;
    if (fd < 0) {
        err = errno;
    } else {
        if (::flock(fd, LOCK_EX) != 0) {
            err = errno;
        } else {
            const ssize_t n = ::write(fd, line.constData(), static_cast<size_t>(line.size()));
            if (n != line.size()) {
                // A short write sets no errno, so it is reported as ENOSPC.
                err = n < 0 ? errno : ENOSPC;
            }
        }
        // Close runs whenever the open succeeded; its error counts only when nothing failed before
        // it.
        if (::close(fd) != 0 && err == 0) {
            err = errno;
        }
    }
    if (err != 0) {
        error_ = QStringLiteral("cannot write %1: %2")
                     .arg(path_, QString::fromLocal8Bit(std::strerror(err)));
        return false;
    }
    return true;
}

}  // namespace pv
