/*
 * File helpers on POSIX calls and Qt. It reads and writes whole files with failures turned into
 * AppError, writes create-only, deletes and copies quietly, waits while keeping the event loop
 * running, and finds the desktop folder. Every raw write goes through writeAll, which closes the
 * descriptor it is given on each exit.
 */
#include "base/file_utils.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTime>
#include <cerrno>

#include "base/app_error.h"
#include "base/path_utils.h"
#include "platform/event_pump.h"
#include "platform/file_probe.h"

namespace pv {

namespace {

// Loops because write() may take fewer bytes than asked; EINTR retries the same range.
void writeAll(int fd, const QByteArray& bytes, const QString& path) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // errno is saved before close(), which may change it.
            const int err = errno;
            ::close(fd);
            throw AppError::fromErrno(err, path);
        }
        done += n;
    }
    // A failing close() throws too, so an error reported only at close is not lost.
    if (::close(fd) != 0) {
        throw AppError::fromErrno(errno, path);
    }
}

void writeFile(const QByteArray& bytes, const QString& path, int flags) {
    // 0644 applies only when O_CREAT is among the flags, and the umask still narrows it.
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
        // QFile gives no errno, so one is chosen by whether the path exists: EACCES if it does,
        // ENOENT if not.
        throw AppError::fromErrno(PathExists(path) ? EACCES : ENOENT, path);
    }
    return QString::fromUtf8(file.readAll());
}

void WriteTextFile(const QString& text, const QString& path) {
    writeFile(text.toUtf8(), path, O_CREAT | O_TRUNC);
}

void WriteBytesIfMissing(const QByteArray& bytes, const QString& path) {
    PumpEvents();
    if (PathExists(path)) {
        return;
    }
    // O_EXCL: a file that appears meanwhile, or a planted link, is never written through.
    const int fd = ::open(path.toUtf8().constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST) {
            return;
        }
        throw AppError::fromErrno(errno, path);
    }
    writeAll(fd, bytes, path);
}

void DeleteFileQuietly(const QString& path) {
    PumpEvents();
    if (!path.isEmpty()) {
        ::unlink(path.toUtf8().constData());
    }
}

void SafeCopyFile(const QString& source, const QString& target) {
    // Names that are empty or only spaces do nothing.
    if (source.trimmed().isEmpty() || target.trimmed().isEmpty()) {
        return;
    }
    const QString from = CollapseSeparators(source);
    const QString to = CollapseSeparators(target);
    if (IsOpenableFile(from) && IsFolder(FolderPart(to))) {
        CopyFileQuietly(from, to);
    }
}

void CopyFileQuietly(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        return;
    }
    // Replace by unlinking first, so a link at the target is replaced, not written through.
    ::unlink(target.toUtf8().constData());
    QFile out(target);
    // NewOnly fails if the unlink left anything at the target, so nothing existing is written
    // into.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        return;
    }
    QByteArray block;
    while (!(block = in.read(1 << 20)).isEmpty()) {
        if (out.write(block) != block.size()) {
            out.close();
            out.remove();  // a half copy is worse than none
            return;
        }
    }
}

double SecondsSinceMidnight() {
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

void WaitSeconds(double seconds, const std::function<double()>& timeOfDay) {
    const double start = timeOfDay();
    for (;;) {
        const double now = timeOfDay();
        // Across midnight: start 86399.5 and now 0.5 give 0.5 − 86399.5 + 86400 = 1 second
        // elapsed.
        const double elapsed = now - start + (now < start ? 86400.0 : 0.0);
        if (elapsed >= seconds) {
            return;
        }
        PumpEvents();
    }
}

QString GetDesktopFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (folder.isEmpty() || !IsFolder(folder)) {
        folder = QDir::homePath();
    }
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

bool ListContainsText(const QStringList& entries, const QString& text) {
    return entries.contains(text, Qt::CaseSensitive);
}

}  // namespace pv
