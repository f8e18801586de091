/*
 * Writes a result through a hidden temporary file in the target's folder, which is renamed over
 * the target only at commit. The target is thus replaced whole or not at all. open() makes the
 * temporary, write() appends to it, and commit() syncs, closes and renames. Any failure goes
 * through fail(), which keeps the first error text and removes the temporary; the destructor does
 * the same for a file never committed. RemoveLeftovers deletes this host's temporaries whose
 * writing process has ended.
 */
#include "platform/replacing_file.h"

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
    // The umask can only be read by setting it, so it is set to 0 and put back at once.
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
    // The end steps back over continuation bytes (10xxxxxx) to a lead byte. Example: a two-byte
    // character at bytes 9 and 10 with a limit of 10 is cut out whole, leaving 9 bytes.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
        --end;
    }
    return name.left(end);
}

bool processIsGone(pid_t pid) {
    // Signal 0 only tests whether the process exists. ESRCH means there is no such process; any
    // other failure, such as EPERM, keeps the file.
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

QByteArray ReplacingFile::TemporaryStem(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const QByteArray folder = slash >= 0 ? path.left(slash + 1).toUtf8() : QByteArray();
    const QByteArray name = path.mid(slash + 1).toUtf8();
    // The stem ends in .part-HOST-PID-, so RemoveLeftovers can find this host's mark and read the
    // writer's pid back.
    const QByteArray tail = kPart + hostMark() + '-' + QByteArray::number(::getpid()) + '-';
    constexpr qsizetype kRandom = 6;  // mkostemp's XXXXXX
    // Example: with NAME_MAX 255 and a 5-digit pid, the tail is 21 bytes. room is then 255 − 1 −
    // 21 − 6 = 227 bytes for the kept name, so the whole temporary name fits one directory entry.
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
        // Only hidden names holding this host's mark are considered. The last occurrence is used,
        // because the kept part of the name could hold the same text.
        if (!name.startsWith('.') || at < 0) {
            continue;
        }
        // PID-XXXXXX after the host's mark.
        const QByteArray rest = name.mid(at + mine.size());
        const qsizetype dash = rest.indexOf('-');
        bool number = false;
        const long pid = rest.left(dash).toLong(&number);
        struct stat status {};
        // A file is removed only when its pid parses, that process is gone, and lstat shows a
        // regular file, not a link, owned by this user.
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
    // Only the first error is kept, so a later failure does not hide the cause.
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
    // write may take fewer bytes than asked, so the loop repeats, and an interrupted call is
    // retried. After a failure fd_ is -1, so later calls return false at once.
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
    // fsync comes before rename, so the data is on disk before the target name points at it. fd_
    // is set to -1 before fail() so that discard does not close it again.
    if (::fsync(fd_) != 0 || ::close(fd_) != 0) {
        const int err = errno;
        fd_ = -1;
        return fail(err);
    }
    fd_ = -1;
    // rename replaces the target in one step within the same folder. The temporary name is cleared
    // afterwards so that discard leaves the result in place.
    if (::rename(temporary_.constData(), path_.toUtf8().constData()) != 0) {
        return fail(errno);
    }
    temporary_.clear();
    return true;
}

}  // namespace pv
