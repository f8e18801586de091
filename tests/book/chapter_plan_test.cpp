/*
 * Tests turning a book's outline into planned chapters and splitting the pages to read into
 * extractor runs, a new run starting wherever one or more chapters begin, with chapters past the
 * last page read reported apart.
 */
#include "book/chapter_plan.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

BookInfo book(int pages, const QList<OutlineEntry>& outline) {
    BookInfo info;
    info.pageCount = pages;
    info.outline = outline;
    return info;
}

TEST(ChapterPlan, OutlineEntriesBecomeChaptersInTheirOrder) {
    const BookInfo info = book(20, {{"Part I", 2, 0},
                                    {"Web link", 0, 1},
                                    {"Chapter 1", 3, 1},
                                    {"Back", 1, 1},
                                    {"Part II", 15, 0}});
    // With no page ranges every entry is kept in order; an entry with page 0 takes the page of the
    // entry before it, while one pointing back, such as Back at page 1, keeps its own page.
    const QList<PlannedChapter> all = PlanChapters(info, PageRanges());
    ASSERT_EQ(all.size(), 5);
    EXPECT_EQ(all[0].title, "Part I");
    EXPECT_EQ(all[0].heading, "Part I");
    EXPECT_EQ(all[1].page, 2) << "an entry without a page starts where the one before does";
    EXPECT_EQ(all[3].page, 1);

    // Reading pages 2-10 with a document title puts the document first as a chapter with no
    // heading that starts at the first page read; Part II at page 15 lies outside and is dropped.
    const QList<PlannedChapter> some = PlanChapters(info, *PageRanges::Parse("2-10"), "The Book");
    QStringList titles;
    for (const PlannedChapter& c : some) {
        titles << c.title;
    }
    EXPECT_EQ(titles, (QStringList{"The Book", "Part I", "Web link", "Chapter 1"}))
        << "the document first, entries outside the pages left out";
    EXPECT_EQ(some[0].page, 2) << "the document starts at its first page read";
    EXPECT_EQ(some[0].heading, "");
}

TEST(ChapterPlan, EachChapterStartsARunOfTheExtractor) {
    const QList<PlannedChapter> chapters{
        {"A", 1, ""}, {"B", 4, ""}, {"C", 4, ""}, {"D", 6, ""}, {"E", 30, ""}};
    QList<int> pastTheEnd;
    // Pages 5 and 6 are not read: D starts at the next page read, 7.
    const QList<ExtractionChunk> chunks = ChunkPages({1, 2, 3, 4, 7, 8}, chapters, &pastTheEnd);
    ASSERT_EQ(chunks.size(), 3);
    EXPECT_EQ(chunks[0].pages, (QList<int>{1, 2, 3}));
    EXPECT_EQ(chunks[0].chapters, (QList<int>{0}));
    EXPECT_EQ(chunks[1].pages, (QList<int>{4}));
    EXPECT_EQ(chunks[1].chapters, (QList<int>{1, 2}));
    EXPECT_EQ(chunks[2].pages, (QList<int>{7, 8}));
    EXPECT_EQ(chunks[2].chapters, (QList<int>{3}));
    EXPECT_EQ(pastTheEnd, (QList<int>{4}));

    QList<int> none;
    // With no chapters the pages form a single run and nothing is past the end.
    const QList<ExtractionChunk> plain = ChunkPages({3, 4, 5}, {}, &none);
    ASSERT_EQ(plain.size(), 1);
    EXPECT_EQ(plain[0].pages, (QList<int>{3, 4, 5}));
    EXPECT_TRUE(none.isEmpty());
}

}  // namespace
}  // namespace pv
