#pragma once

#include <QList>
#include <QString>

#include "book/book_info.h"
#include "core/page_ranges.h"

namespace pv {

// A chapter of the audio, as planned before the document's text is read: it starts where
// `heading` is spoken on `page`.
struct PlannedChapter {
    QString title;
    int page = 1;
    QString heading;  // "": at the page's start
    int depth = 0;    // as in the outline; one more under a joined document's own chapter
};

// The chapters of one document: the document itself first when `documentTitle` is given (one of
// several joined), then each outline entry in order. An entry that names no page starts where the
// one before it does; entries on pages outside `pages` are left out.
QList<PlannedChapter> PlanChapters(const BookInfo& info, const PageRanges& pages,
                                   const QString& documentTitle = QString());

// The pages read in one run of the extractor, and the chapters that start on its first page.
struct ExtractionChunk {
    QList<int> pages;
    QList<int> chapters;  // indices into the planned chapters
};

// Splits the pages to read (ascending) so that each chapter starts a chunk: the chunk that begins
// at the first page read on or after the chapter's page. Chapters after the last page read
// are given in `pastTheEnd`.
QList<ExtractionChunk> ChunkPages(const QList<int>& pages, const QList<PlannedChapter>& chapters,
                                  QList<int>* pastTheEnd);

}  // namespace pv
