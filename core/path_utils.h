#pragma once

#include <QString>

namespace pv {

// The text after the last "/"; the whole path when it holds none.
QString FileNamePart(const QString& path);
// The text up to and including the last "/"; "" when the path holds none.
QString FolderPart(const QString& path);
// The text before the last ".", when that dot is at the second character or later. The search
// covers the whole text, so a dot in a folder name counts when the file name has none.
QString StripExtension(const QString& path);
// A path as a program argument: one that begins with "-" would read as an option, so it is
// given as "./-...".
QString PathArgument(const QString& path);
// Every pair of consecutive "/" becomes one, left to right without overlap.
QString CollapseSeparators(const QString& path);

}  // namespace pv
