/*
 * Tests the ways documents enter the library list: files chosen in a dialog, a folder scanned for
 * an extension, URLs dropped, and paths given to the program. Each test gets a fresh session from
 * newLibrary and a scripted host whose queued answers reply to each dialog in turn and which
 * records prompts and messages. After a dialog-driven add, a readability check reports each
 * unreadable entry as a host message; drops and given paths add entries without that check.
 * foundUnder maps entries found by a folder scan or a drop to that folder. A page file of an
 * indirect book is never listed; its index stands for it.
 */
#include "library/document_adding.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QUrl>
#include <algorithm>

#include "core/settings_keys.h"
#include "support/library_test.h"
#include "support/scripted_host.h"

namespace pv {
namespace {

class AddingTest : public test::LibraryTest {
  protected:
    // Every test starts with one readable one-page DjVu in docs; its folder is made before
    // MakeDjvu writes into it.
    void SetUp() override {
        LibraryTest::SetUp();
        session = newLibrary(host);
        readable = path(QStringLiteral("docs/readable.djvu"));
        QDir().mkpath(path(QStringLiteral("docs")));
        test::MakeDjvu(readable, {QStringLiteral("Some readable text on this page.")});
    }
    // Strips the scratch root and the separator after it, so root + "/tree/top.djvu" becomes
    // "tree/top.djvu".
    QStringList relativeEntries() const {
        QStringList out;
        for (const QString& e : session->documents.entries()) {
            out << e.mid(root().size() + 1);
        }
        return out;
    }

    test::ScriptedHost host;
    std::unique_ptr<test::LibraryParts> session;
    QString readable;
};

TEST_F(AddingTest, TheFileDialogAddsInItsOrderAndTheCheckAlwaysFollows) {
    const QString bad = writeFile(QStringLiteral("docs/bad.djvu"), "not a DjVu");
    // The first call gets three files, one of them twice; the second gets an empty list, as from a
    // cancelled dialog.
    host.fileAnswers = {{bad, readable, readable}, {}};
    AddChosenFiles(session->documents, host, session->state, session->readability);
    // Entries keep the dialog's order and keep the duplicate.
    EXPECT_EQ(session->documents.entries(), (QStringList{bad, readable, readable}));
    // Only the file that is not DjVu is reported; the readable one, though listed twice, gives no
    // message.
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].startsWith(bad + " cannot be read."));

    AddChosenFiles(session->documents, host, session->state,
                   session->readability);  // cancelled: nothing added, the check runs again
    EXPECT_EQ(session->documents.count(), 3);
    // The check runs even though nothing was added, so the bad entry is reported a second time.
    EXPECT_EQ(host.messages.size(), 2);
}

TEST_F(AddingTest, TheFolderButtonAddsMatchingFilesBelowTheFolder) {
    writeFile(QStringLiteral("tree/top.djvu"), "x");
    writeFile(QStringLiteral("tree/sub/deeper.djvu"), "x");
    // A name starting with "~" is taken by the scan, but the dot-hidden file below it is not, as
    // the expected list shows.
    writeFile(QStringLiteral("tree/sub/~notes.djvu"), "x");
    writeFile(QStringLiteral("tree/sub/.hidden.djvu"), "x");
    writeFile(QStringLiteral("tree/readme.txt"), "x");
    host.textAnswers = {QStringLiteral("djvu")};
    host.folderAnswers = {path(QStringLiteral("tree"))};
    AddFolderFiles(session->documents, host, store(), session->state, session->readability);
    // The prompt uses carriage returns as its line breaks.
    EXPECT_EQ(host.textPrompts,
              QStringList{"Enter file extension to load:\r\r(* for all files, txt for all txt "
                          "files, doc for all doc files, etc.)"});
    EXPECT_EQ(host.textDefaults, QStringList{"djvu"});
    EXPECT_EQ(host.folderPickerTitles, QStringList{"Please select folder:"});
    EXPECT_EQ(relativeEntries(),
              (QStringList{"tree/top.djvu", "tree/sub/deeper.djvu", "tree/sub/~notes.djvu"}));
    EXPECT_EQ(host.messages.size(), 3) << "all are checked, none is readable";
    // Each remembers the folder it was found under, for an output that mirrors it.
    for (const QString& entry : session->documents.entries()) {
        EXPECT_EQ(session->documents.foundUnder().value(entry), path(QStringLiteral("tree")));
    }
    // An entry removed takes that with it; one added alone has none.
    session->documents.removeAt(1);
    session->documents.add(path(QStringLiteral("tree/top.djvu")));
    EXPECT_FALSE(session->documents.foundUnder().contains(path(QStringLiteral("tree/top.djvu"))));
    EXPECT_EQ(session->documents.foundUnder().size(), 2);
    // The chosen folder is stored so that the next folder picker starts there.
    EXPECT_EQ(store().read(keys::kLastFolder, ""), path(QStringLiteral("tree")));

    // "*" takes every file; running again adds everything again; the folder opens where it was.
    host.textAnswers = {QStringLiteral("*")};
    host.folderAnswers = {path(QStringLiteral("tree"))};
    // With the list emptied, "*" adds all four files: those directly in the folder come before
    // those of its subfolder.
    session->documents.clear();
    AddFolderFiles(session->documents, host, store(), session->state, session->readability);
    EXPECT_EQ(relativeEntries(), (QStringList{"tree/readme.txt", "tree/top.djvu",
                                              "tree/sub/deeper.djvu", "tree/sub/~notes.djvu"}));
    EXPECT_EQ(host.folderPickerStarts.last(), path(QStringLiteral("tree")));
    // The default offered is the extension stored by the previous run, not the "*" answered now.
    EXPECT_EQ(host.textDefaults.last(), "djvu");
    EXPECT_EQ(store().read(keys::kExtension, ""), "*");
}

TEST_F(AddingTest, AHiddenReadOnlyFileIsTakenByTheScan) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write any file, so no file is read-only for this user";
    }
    const QString file = writeFile(QStringLiteral("tree/.kept.djvu"), "x");
    ::chmod(file.toUtf8().constData(), 0444);
    // Calls the scan directly with a glob pattern, bypassing both prompts.
    AddFilesBelow(session->documents, host, path(QStringLiteral("tree")), QStringLiteral("*.djvu"));
    EXPECT_EQ(session->documents.entries(), QStringList{file});
}

TEST_F(AddingTest, CancellingTheFolderButtonStillChecksTheList) {
    session->documents.add(path(QStringLiteral("gone.djvu")));
    host.textAnswers = {QStringLiteral("txt")};  // the folder picker is then cancelled
    AddFolderFiles(session->documents, host, store(), session->state, session->readability);
    EXPECT_EQ(store().read(keys::kExtension, ""), "txt") << "stored even when the folder is not";
    EXPECT_EQ(store().read(keys::kLastFolder, "<none>"), "<none>");
    // An empty extension ends the run before the folder picker, so its title count stays at one.
    host.textAnswers = {QString()};  // an empty answer
    AddFolderFiles(session->documents, host, store(), session->state, session->readability);
    EXPECT_EQ(host.folderPickerTitles.size(), 1);
    // Each of the two runs still checks the list and reports gone.djvu once.
    EXPECT_EQ(host.messages.size(), 2);
    EXPECT_EQ(session->documents.count(), 1);
}

TEST_F(AddingTest, ADroppedFolderGivesItsDjvuDocumentsAndNothingElse) {
    writeFile(QStringLiteral("dropped/a.djvu"), "x");
    writeFile(QStringLiteral("dropped/b.pdf"), "x");
    writeFile(QStringLiteral("dropped/readme.txt"), "x");
    writeFile(QStringLiteral("dropped/old.mp3"), "x");
    writeFile(QStringLiteral("dropped/C.DJV"), "x");
    // Matching on a drop ignores letter case (C.DJV is taken) and takes names starting with "~";
    // pdf, txt and mp3 files are skipped.
    writeFile(QStringLiteral("dropped/~temp.djvu"), "x");
    // An indirect document is its index: its page files beside it are no documents.
    copyOfCorpusFolder(QStringLiteral("DjVu3Spec_indirect"), QStringLiteral("dropped/manual"));
    const QString loose = path(QStringLiteral("loose/~mine.djvu"));
    AddDroppedUrls(
        session->documents, host,
        {QUrl::fromLocalFile(path(QStringLiteral("dropped"))),
         QUrl(QStringLiteral("https://example.org/book.djvu")), QUrl::fromLocalFile(loose)},
        makeFolder(QStringLiteral("work")));
    // Files of the dropped folder come sorted with uppercase first, then the indirect book's index
    // from the subfolder, then the loose file; the web URL adds nothing.
    EXPECT_EQ(relativeEntries(),
              (QStringList{"dropped/C.DJV", "dropped/a.djvu", "dropped/~temp.djvu",
                           "dropped/manual/index.djvu", "loose/~mine.djvu"}));
    EXPECT_TRUE(host.messages.isEmpty()) << "no check after a drop";
    EXPECT_EQ(
        session->documents.foundUnder().value(path(QStringLiteral("dropped/manual/index.djvu"))),
        path(QStringLiteral("dropped")));
    EXPECT_FALSE(session->documents.foundUnder().contains(loose)) << "a file dropped alone";
    session->documents.clear();
    EXPECT_TRUE(session->documents.foundUnder().isEmpty());
    // True as soon as any one URL is a local file.
    EXPECT_FALSE(CarriesLocalFiles({QUrl(QStringLiteral("https://example.org/x"))}));
    EXPECT_TRUE(CarriesLocalFiles(
        {QUrl(QStringLiteral("https://example.org/x")), QUrl::fromLocalFile(readable)}));
}

TEST_F(AddingTest, PathsGivenToTheProgramAreAddedAsGiven) {
    writeFile(QStringLiteral("given/a.djvu"), "x");
    writeFile(QStringLiteral("given/sub/b.djvu"), "x");
    writeFile(QStringLiteral("odd/#1 100% ?.djvu"), "x");
    // Relative paths resolve against root(); a folder expands to the files below it; "#", "%" and
    // "?" stay literal in a plain path; a file URL becomes its path, and the duplicate it makes is
    // kept.
    AddGivenPaths(session->documents, host,
                  {QStringLiteral("docs/readable.djvu"), path(QStringLiteral("given")),
                   QStringLiteral("odd/#1 100% ?.djvu"),
                   QUrl::fromLocalFile(path(QStringLiteral("given/a.djvu"))).toString()},
                  root(), makeFolder(QStringLiteral("work")));
    EXPECT_EQ(relativeEntries(),
              (QStringList{"docs/readable.djvu", "given/a.djvu", "given/sub/b.djvu",
                           "odd/#1 100% ?.djvu", "given/a.djvu"}));
}

// An indirect book's page files chosen, dropped or found in a folder are part of it: the index
// stands for them, and a page file whose index is not added says which to add instead.
TEST_F(AddingTest, PageFilesOfAnIndirectBookAreNeverAddedAsBooks) {
    const QString book =
        copyOfCorpusFolder(QStringLiteral("DjVu3Spec_indirect"), QStringLiteral("manual"));
    const QString index = book + QStringLiteral("/index.djvu");
    const QString page = book + QStringLiteral("/p0002.djvu");

    // The first dialog returns the index and one of its pages; the second returns only the page.
    host.fileAnswers = {{index, page}, {page}};
    AddChosenFiles(session->documents, host, session->state, session->readability);
    EXPECT_EQ(session->documents.entries(), QStringList{index});
    AddChosenFiles(session->documents, host, session->state, session->readability);
    EXPECT_EQ(session->documents.entries(), QStringList{index});
    // The message for the page names the index to add instead.
    EXPECT_TRUE(std::any_of(host.messages.cbegin(), host.messages.cend(), [&](const QString& m) {
        return m.contains(page + QStringLiteral(" (it is a page of the document ") + index);
    })) << host.messages.join(u'|').toStdString();

    session->documents.clear();
    host.textAnswers = {QStringLiteral("djvu")};
    host.folderAnswers = {book};
    AddFolderFiles(session->documents, host, store(), session->state, session->readability);
    EXPECT_EQ(session->documents.entries(), QStringList{index});

    session->documents.clear();
    // The page is dropped before its index, and still only the index is listed.
    AddDroppedUrls(session->documents, host,
                   {QUrl::fromLocalFile(page), QUrl::fromLocalFile(index)},
                   session->readability.workFolder());
    EXPECT_EQ(session->documents.entries(), QStringList{index});
}

}  // namespace
}  // namespace pv
