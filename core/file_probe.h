#pragma once

#include <QString>
#include <cstdint>

namespace pv {

// True when a file or folder of that name exists (its change time can be read).
bool PathExists(const QString& path);
// True when anything stands at the name itself, a link to nothing included.
bool NameIsTaken(const QString& path);
// True when the name itself is a regular file, not a link to one.
bool IsPlainFile(const QString& path);
// True when the path is a folder; false when it is not or cannot be examined.
bool IsFolder(const QString& path);
// An existing regular file that the file system opens for reading (closed at once).
bool IsOpenableFile(const QString& path);
// Size in bytes; 0 when the file cannot be opened. Capped at the largest 32-bit value.
std::int32_t CappedFileSize(const QString& path);
// Hidden means the name begins with ".".
bool IsHiddenName(const QString& name);
// The user may write the file.
bool IsWritableByUser(const QString& path);
// Why a file of a few kilobytes cannot be written in `folder` now ("No space left on device");
// "" when it can. A tool that reports success although its output did not fit is caught so.
QString NoRoomIn(const QString& folder);

// Device and inode of a folder, to follow each linked folder only once.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator<(const FileIdentity& o) const {
        return device != o.device ? device < o.device : inode < o.inode;
    }
};
bool IdentityOf(const QString& path, FileIdentity* out);

// Enough of a file's state to tell whether something wrote it since.
struct FileStamp {
    bool exists = false;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const QString& path);

}  // namespace pv
