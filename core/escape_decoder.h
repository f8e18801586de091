#pragma once

#include <QByteArray>
#include <QString>

namespace pv {

// The extractor writes every non-ASCII byte (and the backslash) as a backslash and three octal
// digits. This gives the UTF-8 text back; anything else passes unchanged.
QString DecodeEscapes(const QByteArray& escaped);

}  // namespace pv
