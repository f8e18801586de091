/*
 * Makes per-run working folders and files with mkdtemp and mkostemps, and removes folder trees
 * with the *at calls relative to an open directory, never following a link. A folder's name is
 * run-<pid>-XXXXXX. ownerOf reads the pid back, so RemoveAbandonedWorkFolders removes only folders
 * whose process kill(pid, 0) reports as gone.
 */
#include "core/work_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <cerrno>
#include <cstring>

namespace pv {

namespace {

constexpr char kPrefix[] = "run-";

void removeTreeAt(int parent, const char* name) {
    // The entry is tried as a file first. Unlinking a folder fails with EISDIR or EPERM, and only
    // those errors lead on to walking it; success or any other failure ends here.
    if (::unlinkat(parent, name, 0) == 0 || (errno != EISDIR && errno != EPERM)) {
        return;
    }
    // O_NOFOLLOW refuses to open a link, so the walk never leaves the tree; a link itself was
    // already removed by unlinkat.
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            removeTreeAt(fd, entry->d_name);
        }
    }
    ::closedir(dir);
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

// The process number in "run-<pid>-XXXXXX"; 0 when the name is not a work folder's.
pid_t ownerOf(const char* name) {
    if (std::strncmp(name, kPrefix, sizeof kPrefix - 1) != 0) {
        return 0;
    }
    const char* digits = name + sizeof kPrefix - 1;
    char* end = nullptr;
    const long pid = std::strtol(digits, &end, 10);
    // For example, "run-1234-aB3xYz" gives 1234, while "run-abc" and "run-1234x" give 0.
    return end != digits && *end == '-' && pid > 0 ? static_cast<pid_t>(pid) : 0;
}

}  // namespace

WorkFolder::WorkFolder(const QString& privateFolder) {
    QByteArray pattern = (privateFolder + u'/' + QString::fromLatin1(kPrefix) +
                          QString::number(::getpid()) + QStringLiteral("-XXXXXX"))
                             .toUtf8();
    if (::mkdtemp(pattern.data()) == nullptr) {
        error_ = QStringLiteral("Cannot make a working folder in %1: %2")
                     .arg(privateFolder, QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    path_ = QString::fromUtf8(pattern);
}

WorkFolder::~WorkFolder() {
    if (!path_.isEmpty()) {
        RemoveTree(path_);
    }
}

QString NewWorkFile(const QString& folder, const QString& stem, const QString& suffix) {
    QByteArray pattern = (folder + u'/' + stem + QStringLiteral("-XXXXXX") + suffix).toUtf8();
    // The suffix length tells mkostemps how many characters follow the XXXXXX. The file is closed
    // at once and only its name is kept.
    const int fd = ::mkostemps(pattern.data(), static_cast<int>(suffix.toUtf8().size()), O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    ::close(fd);
    return QString::fromUtf8(pattern);
}

void RemoveTree(const QString& folder) {
    const QByteArray native = folder.toUtf8();
    removeTreeAt(AT_FDCWD, native.constData());
}

int RemoveAbandonedWorkFolders(const QString& privateFolder) {
    const QByteArray native = privateFolder.toUtf8();
    DIR* dir = ::opendir(native.constData());
    if (dir == nullptr) {
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t owner = ownerOf(entry->d_name);
        // Only ESRCH removes a folder: a live process owned by another user gives EPERM and keeps
        // its folder.
        if (owner > 0 && ::kill(owner, 0) != 0 && errno == ESRCH) {
            removeTreeAt(::dirfd(dir), entry->d_name);
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

}  // namespace pv
