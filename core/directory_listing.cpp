/*
 * Lists a folder's entries with opendir and readdir on raw byte names, so names that are not valid
 * UTF-8 survive. The names are then sorted bytewise, which gives the same order on every run.
 */
#include "core/directory_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pv {

bool ListSubfolderNames(const QByteArray& folder, QList<QByteArray>* names, int* error) {
    DIR* dir = ::opendir(folder.constData());
    if (dir == nullptr) {
        *error = errno;
        return false;
    }
    // readdir returns null both at the end and on an error, so errno is cleared before each call;
    // a non-zero value afterwards means the listing broke off.
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        bool isFolder = entry->d_type == DT_DIR;
        // A link, or an entry whose type the file system does not report, is checked with stat,
        // which follows links.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            isFolder = ::stat((folder + '/' + name).constData(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        if (isFolder) {
            names->append(name);
        }
        errno = 0;
    }
    *error = errno;
    ::closedir(dir);
    std::sort(names->begin(), names->end());  // a stable order, whatever the file system keeps
    // Names gathered before an error are still sorted and kept; false means the list may be short.
    return *error == 0;
}

QList<QByteArray> ListAllNames(const QByteArray& folder) {
    QList<QByteArray> names;
    DIR* dir = ::opendir(folder.constData());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") {
            names.append(name);
        }
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace pv
