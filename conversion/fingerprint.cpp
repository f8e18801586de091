/*
 * Takes a SHA-256 of a fixed version line, the content hash and the UTF-8 settings. Only the first
 * 32 hex digits are kept.
 */
#include "conversion/fingerprint.h"

#include <QCryptographicHash>

namespace pv {

QString ConversionFingerprint(const QString& contentHash, const QString& settings) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayLiteral("pagevoice 2\n"));
    hash.addData(contentHash.toLatin1() + '\n');
    hash.addData(settings.toUtf8());
    return QString::fromLatin1(hash.result().toHex().left(32));
}

}  // namespace pv
