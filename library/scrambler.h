#pragma once

#include <QString>

namespace pv {

// The small scrambler for the stored sample list. It works on the bytes (1..255) of the text's
// UTF-8 form, each shifted by the matching byte of the key word and wrapped at 256 to 1.
inline constexpr char kScrambleKey[] = "marigold";

QString ScrambleText(const QString& text, const QString& key = QString::fromLatin1(kScrambleKey));
QString UnscrambleText(const QString& text, const QString& key = QString::fromLatin1(kScrambleKey));

// The byte-level operations the two above apply.
QByteArray ScrambleBytes(const QByteArray& bytes, const QByteArray& key);
QByteArray UnscrambleBytes(const QByteArray& bytes, const QByteArray& key);

}  // namespace pv
