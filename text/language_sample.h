#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace pv {

// About kLanguageSampleBytes of a document's extracted text (UTF-8 with the extractor's octal
// escapes, which are decoded) to tell its language by: whole lines from about a tenth of the way
// in, past the title pages and the contents, with contents-like lines left out. A short text gives
// all of its lines. Reads only what it keeps, never the whole book.
QByteArray LanguageSample(QIODevice& text);          // the device must be open and able to seek
QByteArray LanguageSample(const QString& textFile);  // empty when the file cannot be read

inline constexpr int kLanguageSampleBytes = 5000;

}  // namespace pv
