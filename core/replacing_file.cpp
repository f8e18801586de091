#include "core/replacing_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace pv {

namespace {

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

constexpr std::size_t kMostNameBytes = NAME_MAX;
constexpr char kPart[] = ".part-";

// Eight hex digits for this machine: a host name may be long, and only equality matters.
QByteArray hostMark() {
    char name[HOST_NAME_MAX + 1] = {};
    ::gethostname(name, sizeof name - 1);
    return QCryptographicHash::hash(QByteArray(name), QCryptographicHash::Sha1).toHex().left(8);
}

// The first `bytes` of a UTF-8 name, not cutting a character in two.
QByteArray utf8Prefix(const QByteArray& name, qsizetype bytes) {
    if (name.size() <= bytes) {
        return name;
    }
    qsizetype end = bytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
        --end;
    }
    return name.left(end);
}

// Puts `from` at `to` unless something stands there: 0, or the errno (EEXIST when taken).
int placeWithoutReplacing(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        return errno;
    }
    // The file system cannot rename without replacing: a hard link is made only where nothing
    // stands, and the temporary name then goes.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return 0;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != ENOSYS) {
        return errno;
    }
    // No hard links either: an empty file claims the name, then is replaced by the result.
    const int claim = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (claim < 0) {
        return errno;
    }
    ::close(claim);
    if (::rename(from.constData(), to.constData()) != 0) {
        const int err = errno;
        ::unlink(to.constData());
        return err;
    }
    return 0;
}

bool processIsGone(pid_t pid) {
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

QByteArray ReplacingFile::TemporaryStem(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const QByteArray folder = slash >= 0 ? path.left(slash + 1).toUtf8() : QByteArray();
    const QByteArray name = path.mid(slash + 1).toUtf8();
    const QByteArray tail = kPart + hostMark() + '-' + QByteArray::number(::getpid()) + '-';
    constexpr qsizetype kRandom = 6;  // mkostemp's XXXXXX
    const qsizetype room = static_cast<qsizetype>(kMostNameBytes) - 1 - tail.size() - kRandom;
    return folder + '.' + utf8Prefix(name, room) + tail;
}

int ReplacingFile::RemoveLeftovers(const QString& folder) {
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir == nullptr) {
        return 0;
    }
    const QByteArray mine = kPart + hostMark() + '-';
    const QByteArray base = QFile::encodeName(folder) + '/';
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        const qsizetype at = name.lastIndexOf(mine);
        if (!name.startsWith('.') || at < 0) {
            continue;
        }
        // PID-XXXXXX after the host's mark.
        const QByteArray rest = name.mid(at + mine.size());
        const qsizetype dash = rest.indexOf('-');
        bool number = false;
        const long pid = rest.left(dash).toLong(&number);
        struct stat status {};
        if (dash > 0 && number && processIsGone(static_cast<pid_t>(pid)) &&
            ::lstat((base + name).constData(), &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == ::getuid() && ::unlink((base + name).constData()) == 0) {
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

ReplacingFile::~ReplacingFile() {
    discard();
}

bool ReplacingFile::fail(int err) {
    if (errno_ == 0) {
        errno_ = err;
    }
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
    // Hidden, and named after the result and its writer, so that a leftover is recognisable.
    temporary_ = TemporaryStem(path_) + "XXXXXX";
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

bool ReplacingFile::close() {
    if (fd_ < 0) {
        return fail(EBADF);
    }
    if (::fsync(fd_) != 0 || ::close(fd_) != 0) {
        const int err = errno;
        fd_ = -1;
        return fail(err);
    }
    fd_ = -1;
    return true;
}

bool ReplacingFile::commit() {
    if (!close()) {
        return false;
    }
    if (::rename(temporary_.constData(), path_.toUtf8().constData()) != 0) {
        return fail(errno);
    }
    temporary_.clear();
    return true;
}

bool ReplacingFile::commitNew(const std::function<QString()>& next) {
    if (!close()) {
        return false;
    }
    for (;;) {
        const int err = placeWithoutReplacing(temporary_, path_.toUtf8());
        if (err == 0) {
            temporary_.clear();
            return true;
        }
        const QString other = err == EEXIST ? next() : QString();
        if (other.isEmpty()) {
            return fail(err);
        }
        path_ = other;
    }
}

}  // namespace pv
