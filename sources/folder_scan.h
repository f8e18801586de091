#pragma once

#include <QString>
#include <QStringList>

namespace pv {

// Names of the files in one folder that match a wildcard pattern ("*.djvu", "*.*", "*") and can
// be opened: hidden files included, folders excluded, sorted by name.
QStringList ListFilesInFolder(const QString& folder, const QString& pattern);

}  // namespace pv
