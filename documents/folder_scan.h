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

// A name the scan leaves alone: control characters, "?", or bytes that are not UTF-8.
bool HasOddCharacter(const QByteArray& rawName);
bool HasOddCharacter(const QString& name);

}  // namespace pv
