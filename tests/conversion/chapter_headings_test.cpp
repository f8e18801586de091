/*
 * Measures how often a book's outline titles can be found on the pages they point to. For each
 * corpus book the test reads the outline with ReadBookInfo, extracts the text with ExtractText,
 * splits it into pages with PageReader and runs HeadingSearch for each title on its page. Entries
 * pointing outside the extracted pages, or named after page files or page numbers, are left out of
 * both counts. Each book must reach its own minimum percentage.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "book/book_info.h"
#include "book/text_extraction.h"
#include "support/scratch.h"
#include "support/scripted_host.h"
#include "text/heading_search.h"
#include "text/page_reader.h"

// Where a run places the chapters of a real book: its outline (read from the book) against its
// pages' text (shaped for the ear).
namespace pv {
namespace {

class RealHeadings : public test::ScratchTest {};

TEST_F(RealHeadings, AreFoundOnTheirPages) {
    const QString corpus = test::SharedCorpus();
    if (corpus.isEmpty()) {
        // The test fails rather than being skipped when the corpus is absent.
        FAIL() << "no shared corpus beside the checkout: ../shared/corpus is needed";
    }
    test::ScriptedHost host;
    const QString work = root();
    struct Book {
        const char* file;
        int percent;  // of entries found, at least
    };
    // Entries named after page files ("p0001.djvu") or pages ("Page 3") name no heading.
    const QRegularExpression noHeading(QStringLiteral("^(p\\d+\\.djvu|Page \\d+)$"));
    for (const Book& b : {Book{"djvulibre-book-en.djvu", 90}, Book{"djvulibre-book-ru.djvu", 95},
                          Book{"DjVu3Spec_bundled.djvu", 85}, Book{"test065C.djvu", 90}}) {
        SCOPED_TRACE(b.file);
        const QString book = corpus + u'/' + QString::fromLatin1(b.file);
        const BookInfo info = ReadBookInfo(host, book, work);
        ASSERT_FALSE(info.outline.isEmpty());
        const QString extracted = path(QStringLiteral("extracted.txt"));
        ASSERT_EQ(ExtractText(host, book, extracted, {}).exitCode, 0);
        QList<QStringList> pages;
        PageReader reader(extracted);
        // next() fills lines with one page at a time. pages is indexed from 0 while outline pages
        // count from 1, hence entry.page - 1 below.
        for (QStringList lines; reader.next(lines);) {
            pages.append(lines);
        }
        // The same extracted.txt path is used again for the next book.
        QFile::remove(extracted);
        int found = 0;
        int entries = 0;
        QStringList missed;
        for (const OutlineEntry& entry : info.outline) {
            if (entry.page < 1 || entry.page > pages.size() ||
                noHeading.match(entry.title).hasMatch()) {
                continue;
            }
            ++entries;
            if (HeadingSearch(pages[entry.page - 1]).find(entry.title).found()) {
                ++found;
            } else {
                missed.append(entry.title + QStringLiteral(" p.") + QString::number(entry.page));
            }
        }
        // Integers keep the check exact: 18 found of 20 entries at 90 gives 1800 >= 1800 and
        // passes. A book with no countable entries passes trivially.
        EXPECT_GE(found * 100, entries * b.percent)
            << found << " of " << entries << "; missed: " << missed.join(u'|').toStdString();
    }
}

}  // namespace
}  // namespace pv
