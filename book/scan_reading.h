#pragma once

#include <QString>
#include <functional>

#include "core/run_and_wait.h"

namespace pv {

class Host;
class OcrCache;
struct BookInfo;

// How the checks and the preview treat a document without text: whether its scanned pages are
// read at all, and in which of Tesseract's languages. The session knows both.
struct ScanReading {
    std::function<bool()> wanted = [] { return true; };
    std::function<QString(const BookInfo&)> languages = [](const BookInfo&) {
        return QStringLiteral("eng");
    };
};

// How many scanned pages the checks try before taking a document for blank.
inline constexpr int kScanPagesTried = 6;

// What recognition made of a document's first scanned pages.
struct ScanSample {
    int page = 0;          // the first page that gave text; 0 when none did
    QString text;          // that page's text, its escapes decoded
    int pagesTried = 0;    // how many were read
    QString failure;       // "" unless the recognition program failed
    bool scanned = false;  // the document has scanned pages at all
};

// Recognises `document`'s pages without text one at a time, in order, up to kScanPagesTried,
// and stops at the first that gives text. Pages recognised before come from `cache`, and those
// read now are kept there. Working files go to `workFolder`. A document that cannot be opened or
// has no scanned page gives a sample with `scanned` false.
ScanSample FirstRecognisedPage(Host& host, const QString& document, const QString& workFolder,
                               const ScanReading& reading, const OcrCache& cache,
                               const WaitProgress& progress);

}  // namespace pv
