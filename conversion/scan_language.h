#pragma once

#include <QString>

namespace pv {

// Tesseract's languages for a document in `code` (the language guesser's code, or any code
// LanguageByCode knows): "deu"; a language not written in Latin letters gets English beside it,
// for the Latin words and numbers such books hold ("rus+eng"). English for a language Tesseract
// has no data for, or for "".
QString RecognitionLanguages(const QString& code);

}  // namespace pv
