#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/host.h"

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

// Why an entry whose name is not UTF-8 is left out.
inline const QString kNotUtf8Reason = QStringLiteral("its name is not valid UTF-8");

// A name's bytes as text, each byte that is not part of valid UTF-8 as "\xNN".
QString EscapedName(const QByteArray& rawName);

// Whether a file's name is a DjVu document's: .djvu or .djv, in any case.
bool IsDjvuName(const QString& name);

// The paths of the DjVu documents and folders in `folder` whose names are not UTF-8, escaped
// (see EscapedName): they cannot be taken, and are to be named (kNotUtf8Reason) instead of left
// out silently.
QStringList NonUtf8EntriesIn(const QString& folder);

}  // namespace pv
