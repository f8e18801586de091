#pragma once

#include <QList>
#include <QString>

#include "core/run_and_wait.h"

namespace pv {

class Host;
class OcrCache;

// Pages of a document to read by recognition.
struct Recognition {
    QString document;
    QList<int> pages;     // 1-based, in the order written
    QString languages;    // Tesseract's, "rus+eng"
    int jobs = 1;         // pages read at once
    QString contentHash;  // the document's (its content hash); "" keeps its pages out of the cache
};

// RecognizeText for pages recognised before by any run: those `cache` holds are taken from it,
// the rest read by one run of the recognition program and stored. `textFile` gets every page in
// order either way, in the extractor's form with a form feed after each. The program is not
// started at all when every page was kept. Throws AppError when a working file cannot be read or
// written.
ToolResult RecognizeKeptText(Host& host, const Recognition& what, const OcrCache& cache,
                             const QString& textFile, const WaitProgress& progress);

}  // namespace pv
