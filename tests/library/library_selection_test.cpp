/*
 * Tests SelectDocuments, which turns a LibraryRequest into the documents to work on. A request
 * holds a root plus either paths to walk or a list file of entries. Shard::Parse is tested as
 * well. The tree test uses indirect documents from the shared corpus and checks that splitting by
 * Shard gives each document to exactly one share.
 */
#include "library/library_selection.h"

#include <QDir>
#include <QFile>

#include "support/scratch.h"
#include "support/scripted_host.h"

namespace pv {
namespace {

class LibrarySelectionTest : public test::ScratchTest {
  protected:
    // Makes paths relative to the scratch root and sorts them, so checks do not depend on the
    // order SelectDocuments returns.
    QStringList relative(const QStringList& paths) const {
        QStringList out;
        for (const QString& p : paths) {
            out.append(QDir(root()).relativeFilePath(p));
        }
        out.sort();
        return out;
    }
    test::ScriptedHost host;
};

// A library as people keep one: books of one name in different folders, an indirect book whose
// page files lie beside its index, and files that are no DjVu documents.
TEST_F(LibrarySelectionTest, AFolderTreeGivesEachDocumentOnceAndNoPageFileOfAnIndirectOne) {
    const QString corpus = test::SharedCorpus();
    // This test cannot be shown without the shared corpus, so it fails rather than being skipped.
    ASSERT_FALSE(corpus.isEmpty()) << "no shared corpus beside the checkout: ../shared/corpus";
    makeDocument(QStringLiteral("lib/a/book.djvu"), {QStringLiteral("One.")});
    makeDocument(QStringLiteral("lib/b/c/book.DJV"), {QStringLiteral("Two.")});
    writeFile(QStringLiteral("lib/readme.txt"), "x");
    for (const char* book : {"DjVu3Spec_indirect", "czech_indirect"}) {
        copyOfCorpusFolder(QString::fromLatin1(book),
                           QStringLiteral("lib/") + QString::fromLatin1(book));
    }
    LibraryRequest request;
    request.root = path(QStringLiteral("lib"));
    request.paths = {request.root};
    request.walk = true;
    const QString work = makeFolder(QStringLiteral("work"));
    const LibrarySelection all = SelectDocuments(request, host, work);
    // Both book files are kept since they lie in different folders, and the extension matches in
    // any case. readme.txt and the page files of the two indirect books are left out, leaving only
    // each book's index.djvu.
    EXPECT_EQ(relative(all.documents),
              (QStringList{"lib/DjVu3Spec_indirect/index.djvu", "lib/a/book.djvu",
                           "lib/b/c/book.DJV", "lib/czech_indirect/index.djvu"}));
    EXPECT_EQ(all.root, path(QStringLiteral("lib")));

    // Shares: every document in exactly one, whatever the count.
    for (int count : {1, 2, 3, 7}) {
        QStringList seen;
        for (int index = 1; index <= count; ++index) {
            // Share indices run from 1 to count, the range Parse also requires.
            request.shard = Shard{index, count};
            seen += SelectDocuments(request, host, work).documents;
        }
        seen.sort();
        QStringList expected = all.documents;
        expected.sort();
        // The shares together must equal the full set, with nothing lost or repeated.
        EXPECT_EQ(seen, expected) << count;
    }
}

TEST_F(LibrarySelectionTest, AListOfPathsIsReadRelativeToTheRoot) {
    makeDocument(QStringLiteral("lib/x.djvu"), {QStringLiteral("One.")});
    makeDocument(QStringLiteral("lib/y z.djvu"), {QStringLiteral("Two.")});
    for (const bool nul : {false, true}) {
        const char end = nul ? '\0' : '\n';
        // Each entry ends with the separator and a final empty entry follows, which must be
        // ignored. The name with a space shows entries are not split on spaces.
        const QString list =
            writeFile(QStringLiteral("list"), QByteArray("x.djvu") + end + "y z.djvu" + end + end);
        LibraryRequest request;
        request.root = path(QStringLiteral("lib"));
        request.filesFrom = list;
        request.nulSeparated = nul;
        // Entries resolve against request.root, not against the working folder passed as the third
        // argument.
        const LibrarySelection s = SelectDocuments(request, host, root());
        EXPECT_EQ(relative(s.documents), (QStringList{"lib/x.djvu", "lib/y z.djvu"})) << nul;
    }
    LibraryRequest missing;
    missing.filesFrom = path(QStringLiteral("absent"));
    // A list file that cannot be read yields exactly one problem.
    EXPECT_EQ(SelectDocuments(missing, host, root()).problems.size(), 1);
}

TEST(Shard, ParsesKOfNAndRefusesTheRest) {
    EXPECT_EQ(Shard::Parse(QStringLiteral("2/5"))->index, 2);
    // The index must lie in 1..count and the text must be exactly two numbers around one slash.
    for (const char* bad : {"0/2", "3/2", "1/0", "x/2", "1-2", "", "1/2/3"}) {
        EXPECT_FALSE(Shard::Parse(QString::fromLatin1(bad))) << bad;
    }
}

}  // namespace
}  // namespace pv
