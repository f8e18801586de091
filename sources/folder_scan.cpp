#include "sources/folder_scan.h"

#include <QDir>

#include "frame/path_utils.h"
#include "platform/file_probe.h"

namespace pv {

QStringList ListFilesInFolder(const QString& folder, const QString& pattern) {
    const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
    // "*.*" matches every name, as it always has on the desktop this came from.
    const QString glob = pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern;
    const QDir dir(base);
    const QStringList names =
        dir.entryList(QStringList{glob}, QDir::Files | QDir::Hidden | QDir::System,
                      QDir::Name);
    QStringList kept;
    for (const QString& name : names) {
        if (IsOpenableFile(base + name)) {
            kept.append(name);
        }
    }
    return kept;
}

}  // namespace pv
