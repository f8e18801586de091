#pragma once

#include <QString>
#include <QStringList>

#include "core/path_utils.h"
#include "core/run_and_wait.h"

namespace pv {

// The extractor's arguments: `djvutxt -escape SOURCE TARGET`. The escapes keep the text file
// plain ASCII; DecodeEscapes turns them back.
// With a page list ("1-3,7"), only those pages are read.
QStringList ExtractorArguments(const QString& document, const QString& textFile,
                               const QString& pages = QString());

// Runs the extractor on a document through RunAndWait (hidden window).
ToolResult ExtractText(Host& host, const QString& document, const QString& textFile,
                       const WaitProgress& progress, const QString& pages = QString());

// The recognition program's arguments (see book/recognition_protocol.h): the pages ("1-3,7"), the
// Tesseract languages ("rus+eng") and how many pages are read at once.
QStringList RecognizerArguments(const QString& document, const QString& pages,
                                const QString& languages, int jobs);

// Runs the recognition program on pages of a document through RunAndWait, its text (in the
// extractor's form, a form feed after each page) going to `textFile`.
ToolResult RecognizeText(Host& host, const QString& document, const QString& textFile,
                         const WaitProgress& progress, const QString& pages,
                         const QString& languages, int jobs);

}  // namespace pv
