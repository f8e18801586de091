#pragma once

#include <QString>

namespace pv {

// The program's own working folder: <base>/pagevoice-<uid>, where base is $TEMP, else $TMPDIR,
// else /tmp. Each run works in a folder of its own inside it (see WorkFolder).
struct TempFolderResult {
    QString path;   // set when the folder is safe to use
    QString error;  // a message for the user otherwise
    bool ok() const { return error.isEmpty(); }
};

QString TempFolderBase();

// Creates the folder with mode 0700 when missing. An existing one must be a real folder (not a
// link) owned by this user and writable by nobody else. Work folders left in it by processes
// that are gone are removed.
TempFolderResult OpenPrivateTempFolder();
TempFolderResult OpenPrivateTempFolder(const QString& base);

}  // namespace pv
