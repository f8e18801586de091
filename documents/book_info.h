#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace pv {

class Host;

// One bookmark of a document's outline.
struct OutlineEntry {
    QString title;
    int page = 0;   // the 1-based page it points at; 0 when it names no page of the document
    int depth = 0;  // 0 for a top-level entry
};

// What a document says about itself: its metadata, its pages and its outline.
struct BookInfo {
    QString title;                // the metadata's Title; "" when there is none
    QString author;               // the metadata's Author
    QString language;             // the metadata's Language ("de", "ger"), when it has one
    int pageCount = 0;            // 0 when the pages could not be listed
    QList<OutlineEntry> outline;  // every entry, parents before their children, in order
};

// The document's title: its metadata's, else its file name without the extension.
QString TitleOf(const BookInfo& info, const QString& document);

// Asks the document editor, in one run, for the metadata, the outline and the page list, its
// output going to a file in `workFolder`. A document it cannot read gives an empty BookInfo.
BookInfo ReadBookInfo(Host& host, const QString& document, const QString& workFolder);

// The editor's `print-meta` output: one key and quoted value a line.
void ParseMetadata(const QByteArray& text, BookInfo& info);
// The editor's `print-outline` output followed by its `ls` output. An entry's target "#12" is
// page 12, "#name" the page whose file is called so, else the page titled so.
void ParseOutlineAndPages(const QByteArray& text, BookInfo& info);

}  // namespace pv
