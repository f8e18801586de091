/*
 * String-only path helpers that split on the last "/" or "." or rewrite separators, without
 * touching the file system.
 */
#include "core/path_utils.h"

namespace pv {

QString FileNamePart(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.mid(slash + 1);
}

QString FolderPart(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString StripExtension(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    // dot >= 1 keeps a leading dot, so ".bashrc" stays whole.
    return dot >= 1 ? path.left(dot) : path;
}

QString CollapseSeparators(const QString& path) {
    QString out;
    out.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        out += path[i];
        // e.g. "a///b": the first pair becomes one slash and the third slash is copied on its own,
        // giving "a//b".
        if (path[i] == u'/' && i + 1 < path.size() && path[i + 1] == u'/') {
            ++i;  // the pair becomes one; the next character starts afresh
        }
    }
    return out;
}

QString PathArgument(const QString& path) {
    // e.g. "-x.pdf" becomes "./-x.pdf"; other paths pass unchanged.
    return path.startsWith(u'-') ? QStringLiteral("./") + path : path;
}

}  // namespace pv
