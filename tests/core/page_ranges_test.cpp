/*
 * Tests PageRanges: parsing a list of pages and ranges, its normalised text, and which pages of a
 * document it picks. A default-constructed PageRanges means every page.
 */
#include "core/page_ranges.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

TEST(PageRanges, ReadsListsOfPagesAndRanges) {
    // A null normalised text marks input that Parse must refuse; ofTen is checked against a
    // ten-page document.
    const struct {
        const char* text;
        const char* normalised;  // nullptr: refused
        QList<int> ofTen;        // the pages selected of a ten-page document
    } cases[] = {
        {"10-50", "10-50", {10}},
        {"1-3,7", "1-3,7", {1, 2, 3, 7}},
        {" 2 - 4 , 9 ", "2-4,9", {2, 3, 4, 9}},
        {"8-", "8-", {8, 9, 10}},
        {"5,5", "5,5", {5}},
        {"11-20", "11-20", {}},
        {"", nullptr, {}},
        {"0", nullptr, {}},
        {"3-1", nullptr, {}},
        {"-4", nullptr, {}},
        {"1,,2", nullptr, {}},
        {"a-b", nullptr, {}},
        {"+3", nullptr, {}},
        {"1-3;7", nullptr, {}},
    };
    // Spaces are dropped, "8-" runs to the last page, a repeated page is picked once, and pages
    // beyond the end pick nothing. So 10-50 of ten pages is just page 10.
    for (const auto& c : cases) {
        const auto ranges = PageRanges::Parse(QString::fromLatin1(c.text));
        if (c.normalised == nullptr) {
            EXPECT_FALSE(ranges.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(ranges.has_value()) << c.text;
        EXPECT_FALSE(ranges->all());
        EXPECT_EQ(ranges->text(), QString::fromLatin1(c.normalised)) << c.text;
        EXPECT_EQ(ranges->pagesOf(10), c.ofTen) << c.text;
    }
}

TEST(PageRanges, NoSelectionIsEveryPage) {
    const PageRanges every;
    EXPECT_TRUE(every.all());
    EXPECT_EQ(every.pagesOf(3), (QList<int>{1, 2, 3}));
    // Every page from 1 upward is contained; page 0 never is.
    EXPECT_TRUE(every.contains(1000));
    EXPECT_FALSE(every.contains(0));
    EXPECT_EQ(every.text(), "");
}

TEST(PageRanges, PageListsAreWrittenAsRanges) {
    // Consecutive pages join into a range: 1,2,3 becomes 1-3 and 9,10 becomes 9-10.
    EXPECT_EQ(PageListText({1, 2, 3, 7, 9, 10}), "1-3,7,9-10");
    EXPECT_EQ(PageListText({4}), "4");
    EXPECT_EQ(PageListText({}), "");
}

}  // namespace
}  // namespace pv
