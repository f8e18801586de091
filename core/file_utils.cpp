/*
 * Small file and timing helpers built on POSIX calls and Qt. Writes open the path, then loop over
 * write(), retrying interrupted calls and turning errno into AppError. Reads go through QFile.
 * WaitSeconds sleeps on a monotonic elapsed timer. GetDesktopFolder falls back to the home folder
 * and always ends in a slash.
 */
#include "core/file_utils.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <cerrno>

#include "core/app_error.h"
#include "core/file_probe.h"
#include "core/path_utils.h"

namespace pv {

namespace {

// Loops because write may accept only part of the buffer; done counts the bytes already written.
// The descriptor is closed on every way out, errors included, and a failing close throws as well.
void writeAll(int fd, const QByteArray& bytes, const QString& path) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // errno is saved first because close may overwrite it.
            const int err = errno;
            ::close(fd);
            throw AppError::fromErrno(err, path);
        }
        done += n;
    }
    if (::close(fd) != 0) {
        throw AppError::fromErrno(errno, path);
    }
}

void writeFile(const QByteArray& bytes, const QString& path, int flags) {
    // WriteTextFile passes O_CREAT | O_TRUNC in flags; new files get mode 0644 before the umask,
    // and O_CLOEXEC keeps the descriptor out of child programs.
    const int fd = ::open(path.toUtf8().constData(), O_WRONLY | O_CLOEXEC | flags, 0644);
    if (fd < 0) {
        throw AppError::fromErrno(errno, path);
    }
    writeAll(fd, bytes, path);
}

}  // namespace

QString ReadTextFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // QFile gives no errno here, so the code is approximated: a path that exists is reported
        // as EACCES, a missing one as ENOENT.
        throw AppError::fromErrno(PathExists(path) ? EACCES : ENOENT, path);
    }
    return QString::fromUtf8(file.readAll());
}

void WriteTextFile(const QString& text, const QString& path) {
    writeFile(text.toUtf8(), path, O_CREAT | O_TRUNC);
}

void DeleteFileQuietly(const QString& path) {
    // An empty path skips the call, and a failure of unlink itself is ignored.
    if (!path.isEmpty()) {
        ::unlink(path.toUtf8().constData());
    }
}

void WaitSeconds(double seconds) {
    // Sleeps: the waits are on a run's own thread, so no window waits on them.
    QElapsedTimer clock;
    clock.start();
    // left is the whole wait in nanoseconds. Each sleep asks for the rest in microseconds plus
    // one, so it never sleeps zero; e.g. 1.5 s gives left 1.5e9 and a first sleep of 1500001 µs. A
    // zero or negative wait returns at once.
    for (qint64 left = static_cast<qint64>(seconds * 1e9); clock.nsecsElapsed() < left;) {
        QThread::usleep(static_cast<unsigned long>((left - clock.nsecsElapsed()) / 1000 + 1));
    }
}

QString GetDesktopFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (folder.isEmpty() || !IsFolder(folder)) {
        folder = QDir::homePath();
    }
    // The trailing slash lets callers append a file name directly.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

bool ListContainsText(const QStringList& entries, const QString& text) {
    return entries.contains(text, Qt::CaseSensitive);
}

}  // namespace pv
