#pragma once

#include <QByteArray>
#include <QList>

namespace pv {

// The names of a folder's direct sub-folders (raw bytes, sorted), following links to folders.
// Returns false with errno-style `error` when the folder cannot be listed.
bool ListSubfolderNames(const QByteArray& folder, QList<QByteArray>* names, int* error);

// The names in a folder (raw bytes, sorted), but "." and ".."; empty when it cannot be listed.
QList<QByteArray> ListAllNames(const QByteArray& folder);

}  // namespace pv
