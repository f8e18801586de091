/*
 * Finds the data files and helper programs relative to the running executable, covering both a
 * layout with everything beside it and an installed prefix layout.
 */
#include "core/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace pv {

QString ProgramFolder() {
    const QString exeFolder = QCoreApplication::applicationDirPath();
    // A Samples folder beside the executable marks the layout that keeps the data files there.
    if (QFileInfo(exeFolder + QStringLiteral("/Samples")).isDir()) {
        return exeFolder;
    }
    const QString installed = QDir::cleanPath(exeFolder + QStringLiteral("/../share/pagevoice"));
    // cleanPath folds "/../" away; the executable's folder is the last resort even when neither
    // candidate exists.
    return QFileInfo(installed).isDir() ? installed : exeFolder;
}

QString HelperProgram(const char* name) {
    // /proc/self/exe resolves to the executable with symbolic links followed, so a linked launcher
    // still finds helpers beside the real file.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString folder = QFileInfo(self).absolutePath();
    for (const QString& candidate :
         {folder + u'/' + QLatin1String(name),
          folder + QStringLiteral("/../libexec/pagevoice/") + QLatin1String(name)}) {
        const QFileInfo info(candidate);
        // The first candidate that is an executable regular file wins, and its canonical path is
        // returned.
        if (info.isFile() && info.isExecutable()) {
            return info.canonicalFilePath();
        }
    }
    return QString();
}

}  // namespace pv
