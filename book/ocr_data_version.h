#pragma once

#include <QString>

namespace pv {

// What the recognition of `languages` ("rus+eng") is made with: the Tesseract version and each
// language's data file as found (its path, size and time), so new data or a new Tesseract gives
// another text. The data is looked for where Tesseract looks: in $TESSDATA_PREFIX when set, else
// in the folder the library was built with. A missing file counts as missing.
QString OcrDataVersion(const QString& languages);

}  // namespace pv
