/*
 * Parses comma-separated page lists into ranges and turns page selections back into text. A range
 * whose last is 0 is open-ended. contains, pagesOf and text all read that list, and an empty list
 * selects every page. PageListText packs ascending page numbers into runs.
 */
#include "core/page_ranges.h"

#include <QStringList>
#include <algorithm>

namespace pv {

namespace {

// A page number: digits only, at least 1.
std::optional<int> pageNumber(const QString& text) {
    bool ok = false;
    const int page = text.toInt(&ok);
    // toInt accepts a leading '+', which is refused here, so only digits pass; zero and negative
    // numbers fail too.
    if (!ok || page < 1 || text.startsWith(u'+')) {
        return std::nullopt;
    }
    return page;
}

}  // namespace

std::optional<PageRanges> PageRanges::Parse(const QString& text) {
    PageRanges result;
    // Blank text is refused, so Parse never yields the all-pages selection.
    if (text.trimmed().isEmpty()) {
        return std::nullopt;
    }
    // An empty item, as in "1,,3", fails because pageNumber of "" is not a number.
    for (const QString& item : text.split(u',')) {
        const QString part = item.trimmed();
        const qsizetype dash = part.indexOf(u'-');
        // Only the first dash splits, so "1-2-3" fails when "2-3" is read as the end.
        const auto first = pageNumber(dash < 0 ? part : part.left(dash).trimmed());
        if (!first) {
            return std::nullopt;
        }
        Range range{*first, *first};
        if (dash >= 0) {
            const QString end = part.mid(dash + 1).trimmed();
            if (end.isEmpty()) {
                // An empty end, as in "20-", stores 0 for a range open to the end.
                range.last = 0;
            } else {
                const auto last = pageNumber(end);
                if (!last || *last < *first) {
                    return std::nullopt;
                }
                range.last = *last;
            }
        }
        result.ranges_.append(range);
    }
    return result;
}

bool PageRanges::contains(int page) const {
    if (all()) {
        return page >= 1;
    }
    return std::any_of(ranges_.cbegin(), ranges_.cend(), [page](const Range& r) {
        // e.g. a range stored as {20, 0} holds page 20 and every page after it.
        return page >= r.first && (r.last == 0 || page <= r.last);
    });
}

QList<int> PageRanges::pagesOf(int pageCount) const {
    QList<int> pages;
    // Pages above pageCount are never tested, so open ranges stop at the document's end; a count
    // of zero or less gives no pages.
    for (int page = 1; page <= pageCount; ++page) {
        if (contains(page)) {
            pages.append(page);
        }
    }
    return pages;
}

QString PageRanges::text() const {
    QStringList parts;
    for (const Range& r : ranges_) {
        parts.append(r.last == r.first ? QString::number(r.first)
                     : r.last == 0     ? QStringLiteral("%1-").arg(r.first)
                                       : QStringLiteral("%1-%2").arg(r.first).arg(r.last));
    }
    return parts.join(u',');
}

QString PageListText(const QList<int>& pages) {
    QStringList ranges;
    for (qsizetype i = 0; i < pages.size();) {
        qsizetype j = i;
        // e.g. [1,2,3,7] gives "1-3,7"; unsorted or repeated numbers just break the runs.
        while (j + 1 < pages.size() && pages[j + 1] == pages[j] + 1) {
            ++j;
        }
        ranges.append(j == i ? QString::number(pages[i])
                             : QStringLiteral("%1-%2").arg(pages[i]).arg(pages[j]));
        i = j + 1;
    }
    return ranges.join(u',');
}

}  // namespace pv
