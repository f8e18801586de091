/*
 * Turns a C errno value into an AppError whose text is a short description, followed by ": " and
 * the path when one is given. Its flag comes from IsPassingErrno.
 */
#include "core/app_error.h"

#include <cerrno>
#include <cstring>

namespace pv {

AppError AppError::fromErrno(int err, const QString& path) {
    QString what;
    switch (err) {
        case ENOENT:
            what = QStringLiteral("File not found");
            break;
        case EACCES:
        case EPERM:
            what = QStringLiteral("Permission denied");
            break;
        case ENOSPC:
            what = QStringLiteral("Disk full");
            break;
        case EISDIR:
            what = QStringLiteral("Path is a folder");
            break;
        case ENOTDIR:
            what = QStringLiteral("Path not found");
            break;
        default:
            // Codes not named above use the C library's own text, decoded from the local 8-bit
            // encoding.
            what = QString::fromLocal8Bit(std::strerror(err));
            break;
    }
    // For example, ENOENT with path "a.txt" gives "File not found: a.txt", flag false; ENOSPC
    // gives "Disk full", flag true.
    return AppError(path.isEmpty() ? what : what + QStringLiteral(": ") + path,
                    IsPassingErrno(err));
}

// True only for the thirteen codes listed below, false for every other code.
bool IsPassingErrno(int err) {
    switch (err) {
        case ENOSPC:
        case EDQUOT:
        case EIO:
        case ENOMEM:
        case EAGAIN:
        case EBUSY:
        case EINTR:
        case ENFILE:
        case EMFILE:
        case ESTALE:
        case ETIMEDOUT:
        case ECONNRESET:
        case ENOLCK:
            return true;
        default:
            return false;
    }
}

}  // namespace pv
