#include "library/scrambler.h"

#include <QByteArray>

namespace pv {

namespace {
constexpr int kWrap = 255;
}

namespace {
// Shifts each byte by the matching key byte (`direction` +1 or -1), keeping codes in 1..255.
QByteArray shiftBytes(const QByteArray& bytes, const QByteArray& key, int direction) {
    if (key.isEmpty()) {
        return bytes;
    }
    QByteArray out(bytes.size(), '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        int code = static_cast<unsigned char>(bytes[i]) +
                   direction * static_cast<unsigned char>(key[i % key.size()]);
        if (code >= 256) {
            code -= kWrap;
        } else if (code <= 0) {
            code += kWrap;
        }
        out[i] = static_cast<char>(code);
    }
    return out;
}
}  // namespace

QByteArray ScrambleBytes(const QByteArray& bytes, const QByteArray& key) {
    return shiftBytes(bytes, key, +1);
}

QByteArray UnscrambleBytes(const QByteArray& bytes, const QByteArray& key) {
    return shiftBytes(bytes, key, -1);
}

// The scrambled bytes are not UTF-8, so they travel as Latin-1 text: one character per byte.
QString ScrambleText(const QString& text, const QString& key) {
    return QString::fromLatin1(ScrambleBytes(text.toUtf8(), key.toUtf8()));
}

QString UnscrambleText(const QString& text, const QString& key) {
    return QString::fromUtf8(UnscrambleBytes(text.toLatin1(), key.toUtf8()));
}

}  // namespace pv
