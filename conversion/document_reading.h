#pragma once

#include <QList>
#include <QString>

#include "conversion/chapter_plan.h"
#include "text/spoken_text.h"

class QFile;

namespace pv {

class ChapterClock;
class PageRanges;
class RunFrame;
struct BookInfo;

// A document read: its text in a file, and the marks of where its chapters start.
struct ReadDocument {
    QString failure;  // "" when it was read; else why not
    // What of it could not be read, when something could not: "2 of 86 pages are missing", "12 of
    // 113 pages could not be read".
    QString missingPages;
    QList<PageMark> marks;
};

// The first stage of a run: a document's pages in the page range read by the extractor into one
// file, in runs that each start where a chapter does, so that the chapters can be marked.
class DocumentReading {
  public:
    DocumentReading(RunFrame& frame, const PageRanges& pages) : frame_(frame), pages_(pages) {}

    // Reads `document` into `extracted`, giving each chapter the clock lends a mark a place.
    ReadDocument read(const QString& document, const BookInfo& info,
                      const QList<PlannedChapter>& chapters, ChapterClock& clock,
                      const QString& extracted);

  private:
    // Runs the extractor over `pages` of a document and appends its text to `out`; the number of
    // pages (form feeds) it wrote, or -1 with `failure` set.
    int extractPages(const QString& document, const QString& pages, QFile& out, QString& failure);

    RunFrame& frame_;
    const PageRanges& pages_;
};

}  // namespace pv
