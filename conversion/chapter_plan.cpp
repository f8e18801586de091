/*
 * Plans a document's chapters from its title and outline, keeping only entries on pages that are
 * read. It then splits the pages read into extraction chunks that begin where chapters begin.
 * Chapters are identified by their index in the plan.
 */
#include "conversion/chapter_plan.h"

#include <algorithm>

namespace pv {

QList<PlannedChapter> PlanChapters(const BookInfo& info, const PageRanges& pages,
                                   const QString& documentTitle) {
    QList<PlannedChapter> chapters;
    // The first page of the chosen ranges, or page 1 when the page count is unknown or the ranges
    // are empty.
    const int firstPage = info.pageCount > 0 ? pages.pagesOf(info.pageCount).value(0, 1) : 1;
    // With a title, every outline entry sits one level below the title chapter.
    const int under = documentTitle.isEmpty() ? 0 : 1;
    if (!documentTitle.isEmpty()) {
        chapters.append({documentTitle, firstPage, QString(), 0});
    }
    int lastPage = 1;
    for (const OutlineEntry& entry : info.outline) {
        // An entry without a page takes the page of the entry before it, or page 1 if it is the
        // first.
        const int page = entry.page > 0 ? entry.page : lastPage;
        lastPage = page;
        if (pages.contains(page)) {
            chapters.append({entry.title, page, entry.title, entry.depth + under});
        }
    }
    return chapters;
}

QList<ExtractionChunk> ChunkPages(const QList<int>& pages, const QList<PlannedChapter>& chapters,
                                  QList<int>* pastTheEnd) {
    // `pages` must be sorted in ascending order for lower_bound to work.
    QList<ExtractionChunk> chunks;
    // Where each chapter's chunk begins: the position of the first page read on or after it.
    QList<qsizetype> startAt;
    for (const PlannedChapter& chapter : chapters) {
        startAt.append(std::lower_bound(pages.cbegin(), pages.cend(), chapter.page) -
                       pages.cbegin());
    }
    // For example, pages [3,4,7,8] with chapters on pages 4 and 6 give startAt [1,2] and chunks
    // [3], [4] and [7,8]. The first chunk always starts at index 0, even when no chapter starts
    // there.
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const bool chapterStarts = std::find(startAt.cbegin(), startAt.cend(), i) != startAt.cend();
        if (chunks.isEmpty() || chapterStarts) {
            chunks.append(ExtractionChunk{});
        }
        chunks.last().pages.append(pages[i]);
    }
    qsizetype chunk = -1;
    qsizetype chunkStart = -1;
    for (qsizetype c = 0; c < chapters.size(); ++c) {
        // A chapter after the last page read goes into `pastTheEnd`, which must then be non-null.
        // With the pages above, a chapter on page 10 gives startAt 4.
        if (startAt[c] >= pages.size()) {
            pastTheEnd->append(static_cast<int>(c));
            continue;
        }
        // Chunks are in page order; find the one that starts at startAt[c].
        chunk = -1;
        chunkStart = 0;
        for (qsizetype k = 0; k < chunks.size(); chunkStart += chunks[k].pages.size(), ++k) {
            if (chunkStart == startAt[c]) {
                chunk = k;
                break;
            }
        }
        if (chunk >= 0) {
            // Chapters that start at the same position share a chunk, in plan order.
            chunks[chunk].chapters.append(static_cast<int>(c));
        }
    }
    return chunks;
}

}  // namespace pv
