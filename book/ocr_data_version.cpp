/*
 * Builds one text from the Tesseract version and each language's data file, one line each. A found
 * file gives its absolute path, size and modification time in milliseconds. Any change to these
 * changes the cache key that embeds the text.
 */
#include "book/ocr_data_version.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace pv {

QString OcrDataVersion(const QString& languages) {
    const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
    const QString folder =
        prefix.isEmpty() ? QStringLiteral(PAGEVOICE_TESSDATA_FOLDER) : QDir::cleanPath(prefix);
    QStringList parts{QStringLiteral("tesseract " PAGEVOICE_TESSERACT_VERSION)};
    // Empty parts of a "rus++eng"-style list are skipped. A language without a data file adds
    // "NAME missing".
    for (const QString& language : languages.split(u'+', Qt::SkipEmptyParts)) {
        const QFileInfo data(folder + u'/' + language + QStringLiteral(".traineddata"));
        parts.append(data.isFile() ? QStringLiteral("%1 %2 %3")
                                         .arg(data.absoluteFilePath())
                                         .arg(data.size())
                                         .arg(data.lastModified().toMSecsSinceEpoch())
                                   : language + QStringLiteral(" missing"));
    }
    return parts.join(u'\n');
}

}  // namespace pv
