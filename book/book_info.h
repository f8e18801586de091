#pragma once

#include <QList>
#include <QString>

#include "book/page_files.h"
#include "core/settings_keys.h"

namespace pv {

class Host;
struct DocumentFacts;

// One bookmark of a document's outline.
struct OutlineEntry {
    QString title;
    int page = 0;   // the 1-based page it points at; 0 when it names no page of the document
    int depth = 0;  // 0 for a top-level entry
};

// What a document says about itself: its metadata, its pages and its outline.
struct BookInfo {
    bool read = false;            // false: the document could not be opened; all else is empty
    QString title;                // the metadata's Title; "" when there is none
    QString author;               // the metadata's Author
    QString language;             // the metadata's Language ("de", "ger"), when it has one
    int pageCount = 0;            // 0 when the pages could not be listed
    int coverPage = 1;            // the page its metadata names as its Cover, else the first
    QList<OutlineEntry> outline;  // every entry, parents before their children, in order
    bool outlineCut = false;      // entries past the depth or count kept were left out
    PageFiles pageFiles;          // which pages can be read
};

// The document's title: its metadata's, else its file name without the extension.
QString TitleOf(const BookInfo& info, const QString& document);

// Asks the document-facts program, in one run, for the metadata, the outline, the page list and
// which pages can be read, its output going to a file in `workFolder`. A document it cannot read,
// or a run that makes no progress for `stallSeconds`, gives an empty BookInfo.
BookInfo ReadBookInfo(Host& host, const QString& document, const QString& workFolder,
                      int stallSeconds = keys::kToolStallLimitDefault);

// The facts as a book: metadata keys Title, Author, Language (or lang) and Cover in any case; an
// entry's target "#12" is page 12, "#name" the page whose id is so, else the page titled so, and
// Cover names a page the same way, with or without the "#".
// `document` is the path the facts were read from: an indirect document's page files are beside it.
BookInfo BookInfoFrom(const DocumentFacts& facts, const QString& document);

// Why an outline whose `outlineCut` is set has fewer entries than the document holds.
QString OutlineCutReason();

}  // namespace pv
