/*
 * Tests reading a book's title, author, page count and outline, both from a generated document
 * through the scripted host and from the tab-separated facts text through ParseDocumentFacts and
 * BookInfoFrom. Outline entries come out in document order, each with a title, a nesting depth and
 * a page number that is 0 when the link names no page of the document. The choice of cover page
 * and the rejection of cut-short or malformed facts text are covered too.
 */
#include "book/book_info.h"
#include "book/document_facts.h"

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
    // The outline mixes an escaped quote, a doubled space, nesting three levels deep, a web link
    // and a page past the end, while the title and author carry non-ASCII text.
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
    // Runs of spaces collapse to one, escaped quotes are unescaped, depth follows the nesting, and
    // a web link or a page past the last both give page 0.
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
    // Bytes that are no document give zero pages and no outline, and the work folder is left empty
    // although the reading used it.
    const BookInfo none = ReadBookInfo(host, junk, path(QStringLiteral("work")));
    EXPECT_EQ(none.pageCount, 0);
    EXPECT_TRUE(none.outline.isEmpty());
    EXPECT_TRUE(QDir(path(QStringLiteral("work"))).isEmpty()) << "no output left behind";
}

TEST(BookInfoFrom, TargetsNameAPageByNumberIdOrTitleAndKeysMatchInAnyCase) {
    // Facts lines are tab-separated: a page line gives number, id, name and title; meta keys match
    // in any case; backslash escapes for tab, line feed and backslash are decoded, and the title's
    // whitespace is trimmed and simplified to "The Book".
    const DocumentFacts facts = ParseDocumentFacts(
        "type\tbundled\npages\t3\n"
        "page\t1\tp0001.djvu\tp0001.djvu\t\n"
        "page\t2\tp0002.djvu\tp0002.djvu\tiv\n"
        "page\t3\tp\\\\3.djvu\tp\\\\3.djvu\tPart two\n"
        "meta\tTITLE\t  The\\tBook \\n\n"
        "meta\tauthor\tAnn \"A.\" Lee\nmeta\tLang\tde\nmeta\tYear\t1901\n"
        "outline\t0\tA\xc3\xa9\\tB\t#p0002.djvu\n"
        "outline\t1\tRel\t#+1\n"
        "outline\t1\tPreface\t#iv\n"
        "outline\t2\tPart\t#Part two\n"
        "outline\t0\tEscaped id\t#p\\\\3.djvu\n"
        "outline\t0\tSecond\t#2\n"
        "outline\t0\tPast the end\t#4\n"
        "outline\t0\tNone\t#0\n"
        "outline\t0\tWeb\thttp://example.org/#2\n"
        "outline\t0\tEmpty\t\n"
        "end\n");
    ASSERT_TRUE(facts.read);
    const BookInfo info = BookInfoFrom(facts, QString());
    EXPECT_EQ(info.title, QStringLiteral("The Book"));
    EXPECT_EQ(info.author, QStringLiteral("Ann \"A.\" Lee"));
    EXPECT_EQ(info.language, QStringLiteral("de"));
    EXPECT_EQ(info.pageCount, 3);
    // A target names a page by id (#p0002.djvu), by page title (#iv, #Part two) or by number (#2);
    // a relative #+1, a number outside 1 to 3, a non-# link and an empty link all give 0.
    const struct {
        const char16_t* title;
        int page;
        int depth;
    } expected[] = {
        {u"Aé B", 2, 0},       {u"Rel", 0, 1},    {u"Preface", 2, 1},      {u"Part", 3, 2},
        {u"Escaped id", 3, 0}, {u"Second", 2, 0}, {u"Past the end", 0, 0}, {u"None", 0, 0},
        {u"Web", 0, 0},        {u"Empty", 0, 0},
    };
    ASSERT_EQ(info.outline.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(info.outline[i].title, QString::fromUtf16(expected[i].title)) << i;
        EXPECT_EQ(info.outline[i].page, expected[i].page) << i;
        EXPECT_EQ(info.outline[i].depth, expected[i].depth) << i;
    }
}

TEST(BookInfoFrom, TheCoverIsThePageTheMetadataNamesElseTheFirst) {
    const struct {
        const char* meta;  // "" for none
        int cover;
    } cases[] = {
        {"", 1},
        {"meta\tCover\t3\n", 3},
        {"meta\tcover\t#2\n", 2},
        {"meta\tCOVER\t p0002.djvu \n", 2},
        {"meta\tcover\t#Part two\n", 3},
        {"meta\tcover\t9\n", 1},
        {"meta\tcover\t-2\n", 1},
        {"meta\tcover\tno such page\n", 1},
    };
    // A cover may be a bare number, #number, an id with spaces around it or #title, with the key
    // in any case; numbers outside 1 to 3 and names that match no page fall back to page 1.
    for (const auto& c : cases) {
        const DocumentFacts facts =
            ParseDocumentFacts(QByteArray("type\tbundled\npages\t3\n"
                                          "page\t1\tp0001.djvu\tp0001.djvu\t\n"
                                          "page\t2\tp0002.djvu\tp0002.djvu\t\n"
                                          "page\t3\tp0003.djvu\tp0003.djvu\tPart two\n") +
                               c.meta + "end\n");
        ASSERT_TRUE(facts.read) << c.meta;
        EXPECT_EQ(BookInfoFrom(facts, QString()).coverPage, c.cover) << c.meta;
    }
}

TEST(DocumentFactsParsing, OutputThatIsCutShortOrMalformedReadsAsNothing) {
    const char* const broken[] = {
        "",
        "type\tbundled\npages\t2\npage\t1\ta\ta\t\n",            // no end: the program died
        "type\tbundled\npages\t-1\nend\n",                       // a negative count
        "type\tbundled\npages\t2\npage\t3\ta\ta\t\nend\n",       // a page past the count
        "type\tbundled\npages\t2\noutline\tdeep\tA\t#1\nend\n",  // a depth that is no number
    };
    // Each broken text must read as nothing at all, with no pages or outline kept from the lines
    // before the fault.
    for (const char* text : broken) {
        const DocumentFacts facts = ParseDocumentFacts(text);
        EXPECT_FALSE(facts.read) << text;
        EXPECT_EQ(facts.pageCount, 0) << text;
        EXPECT_TRUE(facts.outline.isEmpty()) << text;
    }
    // The last line needs no line feed: "end" alone closes the text.
    EXPECT_TRUE(ParseDocumentFacts("pages\t0\nend").read) << "no final line feed";
}

}  // namespace
}  // namespace pv
