#include "conversion/fingerprint.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace pv {

QString ConversionFingerprint(const QStringList& documents, const QString& settings) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayLiteral("pagevoice 1\n"));
    for (const QString& document : documents) {
        const QFileInfo info(document);
        hash.addData(QStringLiteral("%1 %2\n")
                         .arg(info.size())
                         .arg(info.lastModified().toMSecsSinceEpoch())
                         .toUtf8());
    }
    hash.addData(settings.toUtf8());
    return QString::fromLatin1(hash.result().toHex().left(32));
}

}  // namespace pv
