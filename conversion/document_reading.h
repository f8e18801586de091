#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "book/chapter_plan.h"
#include "book/ocr_cache.h"
#include "conversion/text_options.h"
#include "core/failure.h"
#include "core/run_and_wait.h"
#include "text/spoken_text.h"

class QFile;

namespace pv {

class ChapterClock;
class LanguageGuesser;
class PageRanges;
class RunFrame;
struct BookInfo;

// A document read: its text in a file, and the marks of where its chapters start.
struct ReadDocument {
    std::optional<Failure> failure;  // none when it was read
    // What of it could not be read, when something could not: "2 of 86 pages are missing", "12 of
    // 113 pages could not be read".
    QString missingPages;
    int pagesWanted = 0;  // of the document, in the page range
    int pagesRead = 0;    // of those, the ones that could be read
    QList<PageMark> marks;
};

struct ScanChoice {
    ScanMode mode = ScanMode::PagesWithoutText;
    QString language;  // the language the user chose for every document; "" to find it
};

// The first stage of a run: a document's pages in the page range read by the extractor into one
// file, in runs that each start where a chapter does, so that the chapters can be marked. Scanned
// pages are recognised in their place, so a mixed book keeps its page order; pages recognised
// before, by any run, are taken from the user's cache instead.
class DocumentReading {
  public:
    DocumentReading(RunFrame& frame, const PageRanges& pages, ScanChoice scans = {});
    ~DocumentReading();

    // Reads `document` into `extracted`, giving each chapter the clock lends a mark a place.
    // `contentHash` is the document's (DocumentContentHash); "" keeps its pages out of the cache.
    ReadDocument read(const QString& document, const QString& contentHash, const BookInfo& info,
                      const QList<PlannedChapter>& chapters, ChapterClock& clock,
                      const QString& extracted);

  private:
    // Reads `pages` (`pageList` names them for the extractor), each run of scanned pages by
    // recognition and the rest by the extractor, appending to `out`; the pages written.
    Result<int> readChunk(const QString& document, const BookInfo& info, const QList<int>& pages,
                          const QString& pageList, QFile& out);
    // Counts the pages to recognise and tells the bar what share of the document reading takes.
    void weighReading(const BookInfo& info, const QList<int>& pages);
    // Whether `page` is read by recognition.
    bool scanned(const BookInfo& info, int page) const;
    // Reads `pages` by recognition in the document's languages and appends their text to `out`.
    Result<int> recognisePages(const QString& document, const BookInfo& info,
                               const QList<int>& pages, QFile& out);
    // Appends the text of `pages` read with `languages` to `out`, a form feed after each: the
    // cache's where it has them, the rest from one run of the recognition program, which the
    // cache then keeps. The number of pages written.
    // `counted`: the pages show as the document's progress.
    Result<int> recognise(const QString& document, const QList<int>& pages,
                          const QString& languages, QFile& out, bool counted = false);
    // The document's Tesseract languages, found when its first scanned `pages` are reached.
    QString scanLanguages(const QString& document, const BookInfo& info, const QList<int>& pages,
                          QFile& out);
    // Runs `tool` with its output in a working file and appends that to `out`.
    Result<int> appendToolOutput(const QString& program,
                                 const std::function<ToolResult(const QString& part)>& tool,
                                 QFile& out);
    // Runs the extractor over `pages` of a document and appends its text to `out`; the number of
    // pages (form feeds) it wrote.
    Result<int> extractPages(const QString& document, const QString& pages, QFile& out);

    RunFrame& frame_;
    const PageRanges& pages_;
    const ScanChoice scans_;
    QString languages_;    // the document's, once its first scanned page was reached
    QString contentHash_;  // the document's, under which its recognised pages are kept
    int recognised_ = 0;   // of the document's pages read by recognition, done so far
    int toRecognise_ = 0;  // and all of them
    const OcrCache cache_;
    std::unique_ptr<LanguageGuesser> guesser_;
};

}  // namespace pv
