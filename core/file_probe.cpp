/*
 * Answers questions about paths with direct POSIX calls on the UTF-8 bytes of each path: whether
 * it exists with or without following links, its kind, size, writability, identity and a change
 * stamp. Each probe opens and closes what it uses itself. Failure comes back as false, 0 or an
 * empty value rather than as an error. NoRoomIn() instead tests real writing by making and
 * removing a small temporary file.
 */
#include "core/file_probe.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <climits>
#include <cstring>

namespace pv {

namespace {
QByteArray native(const QString& path) {
    return path.toUtf8();
}
}  // namespace

bool PathExists(const QString& path) {
    struct stat st {};
    // stat follows links, so a link to nothing counts as missing here, while NameIsTaken() sees
    // it.
    return !path.isEmpty() && ::stat(native(path).constData(), &st) == 0;
}

bool NameIsTaken(const QString& path) {
    struct stat st {};
    return !path.isEmpty() && ::lstat(native(path).constData(), &st) == 0;
}

bool IsPlainFile(const QString& path) {
    struct stat st {};
    return !path.isEmpty() && ::lstat(native(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const QString& path) {
    struct stat st {};
    return !path.isEmpty() && ::stat(native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsOpenableFile(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    // O_NONBLOCK keeps a FIFO from hanging the probe; the regular-file test then turns it away.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

std::int32_t CappedFileSize(const QString& path) {
    if (path.isEmpty()) {
        return 0;
    }
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    struct stat st {};
    std::int64_t size = 0;
    // Anything that is not a regular file keeps the size 0.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        size = st.st_size;
    }
    ::close(fd);
    // Sizes above INT32_MAX are clamped to it rather than wrapping to a negative value.
    return size > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(size);
}

bool IsHiddenName(const QString& name) {
    return name.startsWith(u'.');
}

bool IsWritableByUser(const QString& path) {
    // access checks against the real user ID, not the effective one.
    return ::access(native(path).constData(), W_OK) == 0;
}

bool IdentityOf(const QString& path, FileIdentity* out) {
    struct stat st {};
    if (::stat(native(path).constData(), &st) != 0) {
        return false;
    }
    out->device = static_cast<std::uint64_t>(st.st_dev);
    out->inode = static_cast<std::uint64_t>(st.st_ino);
    return true;
}

FileStamp StampOf(const QString& path) {
    struct stat st {};
    if (::stat(native(path).constData(), &st) != 0) {
        // A missing file gives a stamp with exists false and all zeros, so two missing files
        // compare equal.
        return {};
    }
    // The modification time in nanoseconds: 2 s plus 5 ns gives 2000000005.
    return FileStamp{
        true, static_cast<std::uint64_t>(st.st_ino), static_cast<std::int64_t>(st.st_size),
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

QString NoRoomIn(const QString& folder) {
    constexpr off_t kProbeBytes = 4096;
    QByteArray name = QFile::encodeName(folder) + "/room-XXXXXX";
    // mkstemp replaces the six X characters in place and creates the file exclusively, so no
    // existing file is touched.
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    // posix_fallocate reserves real blocks, so a full disk fails here even though creating the
    // empty file worked. It returns its error number instead of setting errno.
    const int err = ::posix_fallocate(fd, 0, kProbeBytes);
    ::close(fd);
    ::unlink(name.constData());
    return err == 0 ? QString() : QString::fromLocal8Bit(std::strerror(err));
}

}  // namespace pv
