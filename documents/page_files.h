#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "base/settings_keys.h"

namespace pv {

class Host;
struct DocumentFacts;

// The page files of an indirect document (an index file naming one file per page beside it).
struct PageFiles {
    bool indirect = false;  // false: a bundled or single-page document, nothing to check
    int pageCount = 0;
    QList<int> presentPages;  // 1-based, in order: regular files that can be read
    QStringList missing;      // file names of pages that are absent, unreadable or not files

    bool anyMissing() const { return !missing.isEmpty(); }
    // "2 of 86 pages are missing".
    QString missingText() const;
};

// Reads the index through the document-facts program (its output in `workFolder`) and checks
// each page file without opening a FIFO or following it into a wait. A document that is not an
// indirect DjVu, or whose index cannot be read, gives indirect == false.
PageFiles ReadPageFiles(Host& host, const QString& document, const QString& workFolder,
                        int stallSeconds = keys::kToolStallLimitDefault);

// The same check over facts already read; `document` is the index's path.
PageFiles PageFilesFrom(const DocumentFacts& facts, const QString& document);

}  // namespace pv
