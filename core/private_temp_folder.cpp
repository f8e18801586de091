/*
 * Finds the per-user temporary folder and checks it before use. The base comes from TEMP, then
 * TMPDIR, then /tmp. The folder is created with mode 0700, or, when it already exists, inspected
 * with lstat so that a link is seen as a link. Stale work folders are swept from it only after
 * every check has passed.
 */
#include "core/private_temp_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/work_folder.h"

namespace pv {

QString TempFolderBase() {
    // An empty variable counts as unset.
    for (const char* name : {"TEMP", "TMPDIR"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty()) {
            return value;
        }
    }
    return QStringLiteral("/tmp");
}

TempFolderResult OpenPrivateTempFolder() {
    return OpenPrivateTempFolder(TempFolderBase());
}

TempFolderResult OpenPrivateTempFolder(const QString& base) {
    const uid_t uid = ::getuid();
    QString path = base;
    // Trailing slashes are dropped, e.g. "/tmp//" becomes "/tmp", so the name is joined with a
    // single slash.
    while (path.size() > 1 && path.endsWith(u'/')) {
        path.chop(1);
    }
    path += QStringLiteral("/pagevoice-") + QString::number(uid);
    const QByteArray native = path.toUtf8();

    // Every refusal returns an empty path with a message naming the folder, which makes ok()
    // false.
    auto refuse = [&path](const QString& why) {
        return TempFolderResult{
            QString(), QStringLiteral("The temporary folder %1 cannot be used safely: %2.\n"
                                      "Remove it or set TEMP to a folder of your own.")
                           .arg(path, why)};
    };

    // EEXIST is not a failure; the checks below decide whether an existing entry can be used.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        return refuse(QString::fromLocal8Bit(std::strerror(errno)));
    }
    struct stat st {};
    // lstat rather than stat, so a symbolic link is reported as a link instead of being followed.
    if (::lstat(native.constData(), &st) != 0) {
        return refuse(QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (S_ISLNK(st.st_mode)) {
        return refuse(QStringLiteral("it is a symbolic link"));
    }
    if (!S_ISDIR(st.st_mode)) {
        return refuse(QStringLiteral("it is not a folder"));
    }
    if (st.st_uid != uid) {
        return refuse(QStringLiteral("it belongs to another user"));
    }
    // Group or world write permission is refused, since other users could then add or remove
    // entries there.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return refuse(QStringLiteral("other users may write to it"));
    }
    // Work folders of runs whose process is gone (killed, or the machine went down).
    RemoveAbandonedWorkFolders(path);
    return TempFolderResult{path, QString()};
}

}  // namespace pv
