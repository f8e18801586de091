/*
 * Finds the folder with the shipped files: the executable's folder when it holds Samples, else
 * ../share/pagevoice when that exists, else the executable's folder.
 */
#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace pv {

QString ProgramFolder() {
    const QString exeFolder = QCoreApplication::applicationDirPath();
    if (QFileInfo(exeFolder + QStringLiteral("/Samples")).isDir()) {
        return exeFolder;
    }
    const QString installed = QDir::cleanPath(exeFolder + QStringLiteral("/../share/pagevoice"));
    return QFileInfo(installed).isDir() ? installed : exeFolder;
}

}  // namespace pv
