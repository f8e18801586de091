/*
 * Tests how ReadBookInfo gathers title, author, page count and a flattened outline from a document
 * on disk, and how the parsers behind it handle raw outline, page-list and metadata text. Outline
 * entries come out in depth-first order, with one depth step per nesting level. A target naming a
 * page number, a page file or a page title resolves to that page, and any other target resolves to
 * 0. A file that is no document gives an empty result and leaves the work folder empty.
 */
#include "documents/book_info.h"

#include <QDir>

#include "support/scratch.h"
#include "support/scripted_host.h"

namespace pv {
namespace {

class BookInfoTest : public test::ScratchTest {
  protected:
    test::ScriptedHost host;
};

TEST_F(BookInfoTest, ReadsTheOutlineMetadataAndPagesOfARealDocument) {
    const QString book = makeDocument(QStringLiteral("book.djvu"),
                                      {QStringLiteral("One."), QStringLiteral("-"),
                                       QStringLiteral("Three."), QStringLiteral("Four.")});
    // Nesting gives the depths 0, 1, 1, 2 seen in the expected table. '#99' lies beyond the four
    // pages and the web link is no page target, so both map to page 0. The double blank in the
    // inner title collapses to one.
    test::SetOutlineAndMetadata(
        book,
        "(bookmarks (\"Caf\xc3\xa9 \\\"Noir\\\"\" \"#1\" (\"Inner  part\" \"#3\")"
        " (\"Deeper\" \"#4\" (\"Deepest\" \"#2\"))) (\"Web\" \"http://example.org/\")"
        " (\"Far\" \"#99\"))",
        "Title \"Le Livre d\xe2\x80\x99or\"\nAuthor \"Jos\xc3\xa9 Doe\"\nYear \"1901\"\n");
    const BookInfo info = ReadBookInfo(host, book, makeFolder(QStringLiteral("work")));
    EXPECT_EQ(info.title, QStringLiteral("Le Livre d\u2019or"));
    EXPECT_EQ(info.author, QStringLiteral("Jos\u00e9 Doe"));
    EXPECT_EQ(info.pageCount, 4);
    const struct {
        const char16_t* title;
        int page;
        int depth;
    } expected[] = {
        {u"Café \"Noir\"", 1, 0}, {u"Inner part", 3, 1}, {u"Deeper", 4, 1},
        {u"Deepest", 2, 2},       {u"Web", 0, 0},        {u"Far", 0, 0},
    };
    ASSERT_EQ(info.outline.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(info.outline[i].title, QString::fromUtf16(expected[i].title)) << i;
        EXPECT_EQ(info.outline[i].page, expected[i].page) << i;
        EXPECT_EQ(info.outline[i].depth, expected[i].depth) << i;
    }
}

TEST_F(BookInfoTest, DocumentsWithoutOutlineOrThatAreNoDocumentGiveWhatTheyHave) {
    const QString plain =
        makeDocument(QStringLiteral("plain.djvu"), {QStringLiteral("A."), QStringLiteral("B.")});
    const BookInfo info = ReadBookInfo(host, plain, makeFolder(QStringLiteral("work")));
    EXPECT_EQ(info.pageCount, 2);
    EXPECT_TRUE(info.outline.isEmpty());
    EXPECT_TRUE(info.title.isEmpty());

    const QString junk = writeFile(QStringLiteral("junk.djvu"), "not a document at all");
    const BookInfo none = ReadBookInfo(host, junk, path(QStringLiteral("work")));
    EXPECT_EQ(none.pageCount, 0);
    EXPECT_TRUE(none.outline.isEmpty());
    // After a failed read the work folder must hold no files.
    EXPECT_TRUE(QDir(path(QStringLiteral("work"))).isEmpty()) << "no output left behind";
}

TEST(BookInfoParsing, TargetsByPageNameAndEscapedTextAreResolved) {
    BookInfo info;
    ParseOutlineAndPages(
        "(bookmarks\n (\"A\\303\\251\\tB\" \"#p0002.djvu\" )\n"
        " (\"Rel\" \"#+1\") (\"Unclosed\" \"#1\"\n"
        "   1 P     123  p0001.djvu\n   2 P   456  p0002.djvu\n",
        info);
    // The unclosed list swallows the page list: no pages, no page targets.
    EXPECT_EQ(info.pageCount, 0);

    BookInfo named;
    // Page lines give number, kind, size and file name, with an optional T= title. The 'A' line is
    // a shared annotation and is not counted, so three pages result. '#p0002.djvu' matches by file
    // name, while '#iv' and '#Part two' match by page title.
    ParseOutlineAndPages(
        "(bookmarks (\"A\\303\\251\\tB\" \"#p0002.djvu\") (\"Rel\" \"#+1\")"
        " (\"Preface\" \"#iv\") (\"Part\" \"#Part two\"))\n"
        "   1 P     123  p0001.djvu\n     A   75  shared_anno.iff\n"
        "   2 P   456  p0002.djvu T=iv\n   3 P   456  p0003.djvu T=Part two\n",
        named);
    EXPECT_EQ(named.pageCount, 3);
    ASSERT_EQ(named.outline.size(), 4);
    EXPECT_EQ(named.outline[2].page, 2) << "a page's title names it too";
    EXPECT_EQ(named.outline[3].page, 3);
    // The octal escapes and the tab escape in the title decode, and the tab ends up as a single
    // blank.
    EXPECT_EQ(named.outline[0].title, QStringLiteral("A\u00e9 B"));
    EXPECT_EQ(named.outline[0].page, 2);
    EXPECT_EQ(named.outline[1].page, 0) << "relative targets name no page";

    BookInfo meta;
    // Key case does not matter, escaped quotes are unescaped and an empty quoted value gives an
    // empty title.
    ParseMetadata("author\t\"Ann \\\"A.\\\" Lee\"\nTitle\t\"\"\nbroken line\n", meta);
    EXPECT_EQ(meta.author, "Ann \"A.\" Lee");
    EXPECT_EQ(meta.title, "");
}

}  // namespace
}  // namespace pv
