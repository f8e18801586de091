#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/host.h"

namespace pv {

// Names of the files in one folder that match a wildcard pattern ("*.djvu", "*.*", "*") and can
// be opened: hidden files included, folders excluded, sorted by name.
QStringList ListFilesInFolder(const QString& folder, const QString& pattern);

// Extends `folders` (each ending in "/") by every folder below them, breadth first: the given
// folders, then all their sub-folders, then theirs, each level sorted by name. A
// folder that cannot be listed is removed with everything below it, without a message. A linked
// folder is followed only once, so link loops end.
void AddSubfolders(QStringList& folders, bool recurse, Host& host);

// Whether a folder's name can be given to the rest of the program: every name the file system
// allows can, but for bytes that are not UTF-8, which a path in the list cannot hold.
bool IsUtf8Name(const QByteArray& rawName);

}  // namespace pv
