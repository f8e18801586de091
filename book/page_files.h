#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace pv {

struct DocumentFacts;

// Which pages of a document can be read: an indirect document's page files (an index file naming
// one file per page beside it) may be gone, and any document's pages may be cut short or damaged.
// A page that decodes but has no text layer is readable: it is silent, not lost.
struct PageFiles {
    bool indirect = false;  // false: a bundled or single-page document, no page files to check
    int pageCount = 0;
    QList<int> presentPages;  // 1-based, in order: the pages that can be read
    QStringList missing;      // file names of pages that are absent, unreadable or not files
    QList<int> damaged;       // pages there that could not be decoded
    QList<int> withoutText;   // readable pages that have no text layer (scans), in order

    bool anyUnread() const { return !missing.isEmpty() || !damaged.isEmpty(); }
};

// The pages of facts the document-facts program read; `document` is its path (an indirect
// document's page files are looked for beside it, without opening a FIFO). Facts that could not
// be read give no pages.
PageFiles PageFilesFrom(const DocumentFacts& facts, const QString& document);

}  // namespace pv
