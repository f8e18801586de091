#pragma once

#include <QString>
#include <QStringList>

namespace pv {

// The installed tools the pipeline runs, found on PATH.
inline constexpr char kExtractorProgram[] = "djvutxt";
inline constexpr char kExtractorPackage[] = "djvulibre-bin";
// Encodes MP3 for tests that compare the program's own encoding with it.
inline constexpr char kEncoderProgram[] = "lame";
inline constexpr char kEncoderPackage[] = "lame";
// Our own helper that reads a document's pages, metadata and outline (see book/facts_protocol.h);
// found with HelperProgram().
inline constexpr char kDocumentFactsProgram[] = "pagevoice-djvuinfo";
// Our own helper that reads scanned pages with Tesseract (see book/recognition_protocol.h).
inline constexpr char kRecognizerProgram[] = "pagevoice-ocr";

// One message naming each missing tool and its Debian package; "" when all are there.
QString MissingToolsMessage();
// The same check for one tool.
QString MissingToolMessage(const char* program, const char* package);

}  // namespace pv
