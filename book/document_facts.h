#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

#include "core/settings_keys.h"

namespace pv {

class Host;

// What the document-facts program (book/facts_protocol.h) says about a document.
struct DocumentFacts {
    struct Page {
        QString id;     // the component's id: an indirect document's page file is called so
        QString title;  // "" when the page has none of its own
    };
    struct Bookmark {
        QString title;
        QString target;  // as written: "#12", "#p0012.djvu", "http://…", ""
        int depth = 0;
    };
    // What a page's text layer gave: text, no layer at all (a plain scan), or a page or layer
    // that could not be decoded (cut short, damaged, its file gone).
    enum class PageText { Unknown, Some, None, Failed };
    bool read = false;  // false: the program failed, stalled or stopped early; all else is empty
    QString type;       // "single", "bundled", "indirect" …
    int pageCount = 0;
    QList<Page> pages;                            // in page order, pageCount of them
    QList<std::pair<QString, QString>> metadata;  // key and value, in the document's order
    QList<Bookmark> outline;                      // parents before their children
    bool outlineCut = false;   // entries past the depth or count kept were left out
    QList<PageText> pageText;  // by page, pageCount of them
};

// The program's output. Anything short of its closing "end" line gives an unread DocumentFacts.
DocumentFacts ParseDocumentFacts(const QByteArray& text);

// Runs the program on `document`, its output going to a file in `workFolder` (removed after).
// A program that writes nothing for `stallSeconds` is ended. A path that is no regular, readable
// file is not handed to it (a FIFO would hold it up).
DocumentFacts ReadDocumentFacts(Host& host, const QString& document, const QString& workFolder,
                                int stallSeconds = keys::kToolStallLimitDefault);

}  // namespace pv
