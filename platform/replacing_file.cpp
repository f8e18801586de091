#include "platform/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pv {

namespace {
mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}
}  // namespace

ReplacingFile::~ReplacingFile() {
    discard();
}

bool ReplacingFile::fail(int err) {
    if (error_.isEmpty()) {
        error_ = QStringLiteral("Cannot write %1: %2")
                     .arg(path_, QString::fromLocal8Bit(std::strerror(err)));
    }
    discard();
    return false;
}

void ReplacingFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.isEmpty()) {
        ::unlink(temporary_.constData());
        temporary_.clear();
    }
}

bool ReplacingFile::open() {
    const qsizetype slash = path_.lastIndexOf(u'/');
    const QString folder = slash >= 0 ? path_.left(slash + 1) : QString();
    const QString name = path_.mid(slash + 1);
    // Hidden, and named after the result, so that a leftover is recognisable.
    temporary_ = (folder + u'.' + name + QStringLiteral(".part-XXXXXX")).toUtf8();
    fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        const int err = errno;
        temporary_.clear();
        return fail(err);
    }
    // mkostemp makes 0600; a result gets the mode any new file of the user's would get.
    ::fchmod(fd_, 0666 & ~currentUmask());
    return true;
}

bool ReplacingFile::write(const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0 && fd_ >= 0) {
        const ssize_t n = ::write(fd_, data, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(errno);
        }
        data += n;
        left -= n;
    }
    return fd_ >= 0;
}

bool ReplacingFile::commit() {
    if (fd_ < 0) {
        return fail(EBADF);
    }
    if (::fsync(fd_) != 0 || ::close(fd_) != 0) {
        const int err = errno;
        fd_ = -1;
        return fail(err);
    }
    fd_ = -1;
    if (::rename(temporary_.constData(), path_.toUtf8().constData()) != 0) {
        return fail(errno);
    }
    temporary_.clear();
    return true;
}

}  // namespace pv
