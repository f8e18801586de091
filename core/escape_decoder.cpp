/*
 * Turns each backslash followed by three octal digits back into one byte, then decodes the whole
 * result as UTF-8.
 */
#include "core/escape_decoder.h"

namespace pv {

namespace {
bool isOctal(char c) {
    return c >= '0' && c <= '7';
}
}  // namespace

QString DecodeEscapes(const QByteArray& escaped) {
    QByteArray bytes;
    bytes.reserve(escaped.size());
    const qsizetype n = escaped.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = escaped[i];
        // Three digits must follow the backslash. For example, "\303\251" gives the bytes 0xC3
        // 0xA9, which is "é" in UTF-8.
        if (c == '\\' && i + 3 < n && isOctal(escaped[i + 1]) && isOctal(escaped[i + 2]) &&
            isOctal(escaped[i + 3])) {
            const int value =
                (escaped[i + 1] - '0') * 64 + (escaped[i + 2] - '0') * 8 + (escaped[i + 3] - '0');
            // Three octal digits can reach 0777. A value above 0xFF is not a byte, so the
            // backslash is copied as it is and the digits follow as text.
            if (value <= 0xFF) {
                bytes.append(static_cast<char>(value));
                i += 3;
                continue;
            }
        }
        bytes.append(c);
    }
    return QString::fromUtf8(bytes);
}

}  // namespace pv
