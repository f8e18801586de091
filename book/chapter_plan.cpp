/*
 * Plans a document's audio chapters from its outline, then splits the pages to read into extractor
 * runs, each of which begins with a chapter. ChunkPages returns indices into the list that
 * PlanChapters built, so both calls must use the same chapter list. Its pastTheEnd argument must
 * not be null.
 */
#include "book/chapter_plan.h"

#include <QHash>
#include <algorithm>

namespace pv {

QList<PlannedChapter> PlanChapters(const BookInfo& info, const PageRanges& pages,
                                   const QString& documentTitle) {
    QList<PlannedChapter> chapters;
    // This is the first selected page, or 1 when the page count is unknown or the selection is
    // empty.
    const int firstPage = info.pageCount > 0 ? pages.pagesOf(info.pageCount).value(0, 1) : 1;
    const int under = documentTitle.isEmpty() ? 0 : 1;
    if (!documentTitle.isEmpty()) {
        chapters.append({documentTitle, firstPage, QString(), 0});
    }
    // An entry with no page before any entry that has one lands on page 1.
    int lastPage = 1;
    for (const OutlineEntry& entry : info.outline) {
        const int page = entry.page > 0 ? entry.page : lastPage;
        // lastPage is updated even for entries outside the selection, so a following pageless
        // entry starts on that entry's page.
        lastPage = page;
        if (pages.contains(page)) {
            chapters.append({entry.title, page, entry.title, entry.depth + under});
        }
    }
    return chapters;
}

QList<ExtractionChunk> ChunkPages(const QList<int>& pages, const QList<PlannedChapter>& chapters,
                                  QList<int>* pastTheEnd) {
    // The chapters that start at each position in `pages`: at the first page read on or after
    // the chapter's page.
    QHash<qsizetype, QList<int>> startingAt;
    for (qsizetype c = 0; c < chapters.size(); ++c) {
        // lower_bound relies on `pages` being ascending. With pages {3, 5, 9}, a chapter on page 4
        // starts at index 1 (page 5), and one on page 10 is past the end.
        const qsizetype at =
            std::lower_bound(pages.cbegin(), pages.cend(), chapters[c].page) - pages.cbegin();
        if (at < pages.size()) {
            startingAt[at].append(static_cast<int>(c));
        } else {
            pastTheEnd->append(static_cast<int>(c));
        }
    }
    QList<ExtractionChunk> chunks;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // The first chunk opens even when no chapter starts there; its chapter list is then empty.
        if (chunks.isEmpty() || startingAt.contains(i)) {
            chunks.append({{}, startingAt.value(i)});
        }
        chunks.last().pages.append(pages[i]);
    }
    return chunks;
}

}  // namespace pv
