/*
 * Checks that the needed programs can be found, either at a path they name or on PATH, and builds
 * install advice for each one that cannot.
 */
#include "core/external_tools.h"

#include "core/child_process.h"

namespace pv {

QString MissingToolMessage(const char* program, const char* package) {
    if (!FindProgram(QString::fromLatin1(program)).isEmpty()) {
        return QString();
    }
    return QStringLiteral(
               "The program \"%1\" was not found. Please install the Debian package "
               "\"%2\" (apt-get install %2).")
        .arg(QString::fromLatin1(program), QString::fromLatin1(package));
}

QString MissingToolsMessage() {
    QStringList missing;
    // Only the extractor is checked. The messages are joined with CR LF.
    for (const QString& m : {MissingToolMessage(kExtractorProgram, kExtractorPackage)}) {
        if (!m.isEmpty()) {
            missing.append(m);
        }
    }
    return missing.join(QStringLiteral("\r\n"));
}

}  // namespace pv
