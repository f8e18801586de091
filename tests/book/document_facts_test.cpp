/*
 * Tests reading document facts from a shared corpus of real books and from damaged copies, through
 * the scripted host with a work folder that must be empty afterwards. It checks page counts,
 * outlines and metadata, which page files of an indirect document are missing or cannot be
 * decoded, how cut or non-document files give partial or empty results, and that a very deep
 * outline is cut at kMostOutlineDepth. Tests that need the corpus fail at once when
 * test::SharedCorpus gives an empty path.
 */
#include "book/document_facts.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <algorithm>

#include "book/book_info.h"
#include "book/facts_protocol.h"
#include "book/page_files.h"
#include "support/scratch.h"
#include "support/scripted_host.h"

namespace pv {
namespace {

class DocumentFactsTest : public test::ScratchTest {
  protected:
    // Each test gets the corpus path and a fresh work folder for whatever the reader writes while
    // it runs.
    void SetUp() override {
        ScratchTest::SetUp();
        corpus = test::SharedCorpus();
        work = makeFolder(QStringLiteral("work"));
    }
    // A copy of a corpus folder the test may change.
    QString copyOfFolder(const QString& name) { return copyOfCorpusFolder(name, name); }

    test::ScriptedHost host;
    QString corpus;
    QString work;
};

TEST_F(DocumentFactsTest, RealBooksGiveTheirPagesOutlineAndMetadata) {
    ASSERT_FALSE(corpus.isEmpty()) << "no shared corpus beside the checkout: ../shared/corpus";
    // The Russian guide's links are file ids, the others' page numbers; the two entries of the
    // DjVu3 reference book that name no page have empty links.
    const struct {
        const char* file;
        int pages;
        int outline;
        int linkless;  // outline entries that name no page
        const char* title;
        const char* author;
    } books[] = {
        {"djvulibre-book-ru.djvu", 48, 113, 0, "", ""},
        {"DjVu3Spec_bundled.djvu", 71, 100, 2, "", ""},
        {"DjVu3Spec_indirect/index.djvu", 71, 100, 2, "", ""},
        {"test059C.djvu", 94, 94, 0, "", ""},
        {"Opusculum_scanOCR.djvu", 43, 0, 0, nullptr, nullptr},
        {"alice.djvu", 1, 0, 0, "Alice's Adventures in Wonderland", "Lewis Carroll"},
        {"bad-page-id.djvu", 2, 0, 0, "", ""},
        {"empty.djvu", 1, 0, 0, "", ""},
        {"test078C.djvu", 1, 0, 0, "", ""},
        {"century_dict/index08.djvu", 838, 0, 0, "", ""},
        {"czech_indirect/index.djvu", 85, 0, 0, "", ""},
    };
    for (const auto& book : books) {
        const BookInfo info = ReadBookInfo(host, corpus + u'/' + book.file, work);
        EXPECT_EQ(info.pageCount, book.pages) << book.file;
        EXPECT_EQ(info.outline.size(), book.outline) << book.file;
        // A null title in the table means the book has a title and author but only their presence
        // is checked, not their text.
        if (book.title != nullptr) {
            EXPECT_EQ(info.title, QString::fromUtf8(book.title)) << book.file;
            EXPECT_EQ(info.author, QString::fromUtf8(book.author)) << book.file;
        } else {
            EXPECT_FALSE(info.title.isEmpty()) << book.file;
            EXPECT_FALSE(info.author.isEmpty()) << book.file;
        }
        // Entries whose link names no page are counted by their page being 0.
        const auto linkless = std::count_if(info.outline.begin(), info.outline.end(),
                                            [](const OutlineEntry& e) { return e.page == 0; });
        EXPECT_EQ(linkless, book.linkless) << book.file;
    }
    EXPECT_TRUE(QDir(work).isEmpty()) << "no output left behind";
}

TEST_F(DocumentFactsTest, AnIndirectDocumentsPageFilesAreCheckedWithoutOpeningThem) {
    ASSERT_FALSE(corpus.isEmpty()) << "no shared corpus beside the checkout: ../shared/corpus";
    // The changes are made to a copy so the corpus stays whole: page 3's file is deleted, page 5's
    // becomes a FIFO and page 7's a folder, and all three count as missing.
    const QString folder = copyOfFolder(QStringLiteral("DjVu3Spec_indirect"));
    const QString index = folder + QStringLiteral("/index.djvu");
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/p0003.djvu")));
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/p0005.djvu")));
    ASSERT_EQ(mkfifo(QFile::encodeName(folder + QStringLiteral("/p0005.djvu")).constData(), 0600),
              0);
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/p0007.djvu")));
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("p0007.djvu")));
    // Files that are there but cut short or overwritten cannot be decoded.
    const auto overwrite = [&folder](const char* name, const QByteArray& bytes) {
        QFile file(folder + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray was = file.readAll();
        file.close();
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes.isEmpty() ? was.left(was.size() / 3) : bytes);
    };
    // Page 9 is cut short and page 11 overwritten with repeated bytes; both count as damaged, not
    // missing.
    overwrite("p0009.djvu", {});
    overwrite("p0011.djvu", QByteArray(4000, '\x5a'));

    const BookInfo info = ReadBookInfo(host, index, work);
    EXPECT_EQ(info.pageCount, 71) << "the index alone gives the pages";
    const PageFiles& files = info.pageFiles;
    EXPECT_TRUE(files.indirect);
    EXPECT_EQ(files.pageCount, 71);
    EXPECT_EQ(files.missing,
              QStringList({QStringLiteral("p0003.djvu"), QStringLiteral("p0005.djvu"),
                           QStringLiteral("p0007.djvu")}));
    EXPECT_EQ(files.damaged, QList<int>({9, 11}));
    // 71 pages less 3 missing and 2 damaged leaves 66 present, and neither the FIFO page 5 nor the
    // cut page 9 is among them.
    EXPECT_EQ(files.presentPages.size(), 66);
    EXPECT_FALSE(files.presentPages.contains(5));
    EXPECT_FALSE(files.presentPages.contains(9));

    // A shared annotation file that is a FIFO would hold the reader up: the metadata is skipped.
    const QString czech = copyOfFolder(QStringLiteral("czech_indirect"));
    ASSERT_TRUE(QFile::remove(czech + QStringLiteral("/anno0001.iff")));
    ASSERT_EQ(mkfifo(QFile::encodeName(czech + QStringLiteral("/anno0001.iff")).constData(), 0600),
              0);
    const DocumentFacts facts =
        ReadDocumentFacts(host, czech + QStringLiteral("/index.djvu"), work);
    EXPECT_TRUE(facts.read);
    EXPECT_EQ(facts.pageCount, 85);
    EXPECT_TRUE(facts.metadata.isEmpty());
    // Of this document's 85 pages only 1, 3 and 4 have their files in the folder.
    EXPECT_EQ(PageFilesFrom(facts, czech + QStringLiteral("/index.djvu")).presentPages,
              QList<int>({1, 3, 4}));

    const PageFiles dictionary =
        ReadBookInfo(host, corpus + QStringLiteral("/century_dict/index08.djvu"), work).pageFiles;
    EXPECT_TRUE(dictionary.indirect);
    // 836 of the 838 page files are missing; of the two present, page 490 counts as damaged,
    // leaving 475 alone.
    EXPECT_EQ(dictionary.missing.size(), 836);
    // Of its two page files, one has a text layer the decoder rejects (the extractor skips it).
    EXPECT_EQ(dictionary.presentPages, QList<int>({475}));
    EXPECT_EQ(dictionary.damaged, QList<int>({490}));

    // Bundled and one-page documents are not indirect: nothing is unread and every page counts as
    // present.
    for (const char* notIndirect : {"DjVu3Spec_bundled.djvu", "empty.djvu", "test078C.djvu"}) {
        const PageFiles none = ReadBookInfo(host, corpus + u'/' + notIndirect, work).pageFiles;
        EXPECT_FALSE(none.indirect) << notIndirect;
        EXPECT_FALSE(none.anyUnread()) << notIndirect;
        EXPECT_EQ(none.presentPages.size(), none.pageCount) << notIndirect;
    }
    EXPECT_TRUE(QDir(work).isEmpty()) << "no output left behind";
}

TEST_F(DocumentFactsTest, DamagedDocumentsAndNonDocumentsGiveWhatTheyHaveAndNoMore) {
    ASSERT_FALSE(corpus.isEmpty()) << "no shared corpus beside the checkout: ../shared/corpus";
    // The whole guide is loaded once and then written out cut at each length below.
    const QByteArray book = [&] {
        QFile f(corpus + QStringLiteral("/djvulibre-book-en.djvu"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }();
    ASSERT_GT(book.size(), 100000);
    // Cut inside the header, the directory, the outline and the pages.
    for (const qsizetype length :
         {qsizetype{0}, qsizetype{4}, qsizetype{15}, qsizetype{40}, qsizetype{300}, qsizetype{3000},
          book.size() / 2, book.size() - 1}) {
        const QString cut = writeFile(QStringLiteral("cut-%1.djvu").arg(length), book.left(length));
        const BookInfo info = ReadBookInfo(host, cut, work);
        // A cut file gives either nothing or the full 57 pages its directory names, and never more
        // than the 22 outline entries of the whole book.
        EXPECT_TRUE(info.pageCount == 0 || info.pageCount == 57) << length;
        EXPECT_LE(info.outline.size(), 22) << length;
        const PageFiles& files = info.pageFiles;
        EXPECT_FALSE(files.indirect) << length;
        // Every page is either read or counted as not read.
        EXPECT_EQ(files.presentPages.size() + files.damaged.size(), info.pageCount) << length;
        if (length == book.size() / 2) {
            EXPECT_FALSE(files.damaged.isEmpty()) << "the pages past the cut are counted";
            EXPECT_FALSE(files.presentPages.isEmpty()) << "the pages before it are read";
        }
    }
    // A file with the format's opening bytes and nothing more, a folder, a FIFO and a path that
    // does not exist must each give an empty, unread result, and the FIFO must not hold the reader
    // up.
    const QString text = writeFile(QStringLiteral("text.djvu"), "AT&TFORM but not a document");
    const QString folder = makeFolder(QStringLiteral("folder.djvu"));
    const QString fifo = path(QStringLiteral("fifo.djvu"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& junk : {text, folder, fifo, path(QStringLiteral("absent.djvu"))}) {
        const BookInfo info = ReadBookInfo(host, junk, work);
        EXPECT_EQ(info.pageCount, 0) << junk.toStdString();
        EXPECT_TRUE(info.outline.isEmpty()) << junk.toStdString();
        EXPECT_FALSE(info.read) << junk.toStdString();
        EXPECT_FALSE(info.pageFiles.indirect) << junk.toStdString();
    }
    EXPECT_TRUE(QDir(work).isEmpty()) << "no output left behind";
}

TEST_F(DocumentFactsTest, AnOutlineTwentyThousandLevelsDeepIsCutAtTheDepthKept) {
    const QString book =
        makeDocument(QStringLiteral("deep.djvu"), {QStringLiteral("One."), QStringLiteral("Two.")});
    constexpr int kLevels = 20000;
    QByteArray outline = "(bookmarks ";
    // Each level opens a bookmark, alternating between pages 1 and 2, and leaves it open, so all
    // 20000 closing parentheses come at the end.
    for (int level = 0; level < kLevels; ++level) {
        outline += "(\"L" + QByteArray::number(level) + "\" \"#" +
                   QByteArray::number(1 + level % 2) + "\" ";
    }
    outline += QByteArray(kLevels, ')') + ")";
    test::SetOutlineAndMetadata(book, outline, "Title \"Deep\"\n");

    const BookInfo info = ReadBookInfo(host, book, work);
    EXPECT_EQ(info.title, QStringLiteral("Deep"));
    EXPECT_EQ(info.pageCount, 2);
    // Only the first kMostOutlineDepth levels are kept, each one deeper than the last and on page
    // 1 or 2 as written.
    ASSERT_EQ(info.outline.size(), kMostOutlineDepth);
    for (int level = 0; level < kMostOutlineDepth; ++level) {
        ASSERT_EQ(info.outline[level].depth, level);
        ASSERT_EQ(info.outline[level].page, 1 + level % 2);
    }
}

}  // namespace
}  // namespace pv
