/*
 * Tests the folder walk AddSubfolders, the name check IsUtf8Name and the file lister
 * ListFilesInFolder on real folders in a scratch area. AddSubfolders takes a list holding a start
 * folder with its trailing separator and appends the subfolders it finds. It runs through a
 * scripted host that counts event pumps and collects messages and errors. The cases cover walk
 * order, symbolic-link loops, unreadable folders, unusual and very long names, non-UTF-8 names,
 * pattern matching and a folder of thousands of files.
 */
#include "library/folder_scan.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>

#include "support/scratch.h"
#include "support/scripted_host.h"

namespace pv {
namespace {

class FolderScanTest : public test::ScratchTest {
  protected:
    // Walks from one folder under the scratch root with recursion on. It returns every folder
    // found relative to that root, each with a trailing separator, so expectations read as short
    // relative paths.
    QStringList scan(const QString& relative) {
        QStringList folders{path(relative) + u'/'};
        AddSubfolders(folders, true, host);
        for (QString& f : folders) {
            // Drops the root and the separator that follows it.
            f = f.mid(root().size() + 1);
        }
        return folders;
    }
    test::ScriptedHost host;
};

TEST_F(FolderScanTest, WalksBreadthFirst) {
    for (const char* f : {"R/A/C", "R/B", "R/.hidden"}) {
        makeFolder(QString::fromLatin1(f));
    }
    writeFile(QStringLiteral("R/file.djvu"), "x");
    // Each level is listed before the next: R, then its children in sorted order with the hidden
    // folder included, then the grandchild C. Plain files such as file.djvu are never listed.
    EXPECT_EQ(scan(QStringLiteral("R")),
              (QStringList{"R/", "R/.hidden/", "R/A/", "R/B/", "R/A/C/"}));
    // The walk pumps the host's events while it runs.
    EXPECT_GT(host.pumps, 0);
    EXPECT_TRUE(host.errors.isEmpty());
}

TEST_F(FolderScanTest, AFolderWithoutRecursionGivesOnlyItsChildren) {
    makeFolder(QStringLiteral("R/A/C"));
    QStringList folders{path(QStringLiteral("R/"))};
    // With recursion off only direct children are added, so C, two levels down, is missing.
    AddSubfolders(folders, false, host);
    EXPECT_EQ(folders, (QStringList{path("R/"), path("R/A/")}));
}

TEST_F(FolderScanTest, ALinkLoopIsFollowedOnce) {
    makeFolder(QStringLiteral("R/A"));
    makeFolder(QStringLiteral("other/D"));
    // up points back at R, making a loop, while out and out2 both lead to the same folder, other.
    ASSERT_EQ(::symlink(path("R").toUtf8().constData(), path("R/A/up").toUtf8().constData()), 0);
    ASSERT_EQ(::symlink(path("other").toUtf8().constData(), path("R/out").toUtf8().constData()), 0);
    ASSERT_EQ(::symlink(path("other").toUtf8().constData(), path("R/A/out2").toUtf8().constData()),
              0);
    // Breadth first, R/out is met before R/A/out2, so other is walked once under R/out. The loop
    // through up adds nothing.
    EXPECT_EQ(scan(QStringLiteral("R")), (QStringList{"R/", "R/A/", "R/out/", "R/out/D/"}));
}

TEST_F(FolderScanTest, UnreadableFoldersGoWithEverythingBelowThem) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "running as root, who reads any folder: the unreadable-folder case "
                        "cannot be shown here";
    }
    for (const char* f : {"R/A/deep", "R/B", "R/C/locked2"}) {
        makeFolder(QString::fromLatin1(f));
    }
    ::chmod(path("R/A").toUtf8().constData(), 0000);
    ::chmod(path("R/C/locked2").toUtf8().constData(), 0000);
    // A, together with deep below it, and locked2 are left out entirely. C stays because only its
    // child was locked. The skip is silent.
    EXPECT_EQ(scan(QStringLiteral("R")), (QStringList{"R/", "R/B/", "R/C/"}));
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_TRUE(host.errors.isEmpty());
}

TEST_F(FolderScanTest, EveryNameAndDepthTheFileSystemAllowsIsWalked) {
    makeFolder(QString::fromUtf8("R/ok \xc3\xa9t\xc3\xa9"));
    makeFolder(QStringLiteral("R/Vol?1"));
    makeFolder(QStringLiteral("R/tab\there"));
    // A path far past the old desktop's 260 characters.
    QString deep = QStringLiteral("R/long");
    for (int i = 0; i < 8; ++i) {
        // Eight segments of 60 letters each, a to h, below long give nine folders and a path
        // several hundred characters deep.
        deep += u'/' + QString(60, QChar(u'a' + i));
    }
    makeFolder(deep);
    // Bytes that are not UTF-8 cannot be held by a path in the list.
    ASSERT_EQ(::mkdir((path("R").toUtf8() + "/bad\xff").constData(), 0700), 0);
    const QStringList found = scan(QStringLiteral("R"));
    ::rmdir((path("R").toUtf8() + "/bad\xff").constData());
    EXPECT_TRUE(found.contains(QStringLiteral("R/Vol?1/")));
    EXPECT_TRUE(found.contains(QStringLiteral("R/tab\there/")));
    EXPECT_TRUE(found.contains(QString::fromUtf8("R/ok \xc3\xa9t\xc3\xa9/")));
    EXPECT_TRUE(found.contains(deep + u'/'));
    // The count of 13 also shows the non-UTF-8 folder was not added.
    EXPECT_EQ(found.size(), 4 + 9) << "R, three names, and the nine folders of the long path";

    // Every case but bad\xff passes, control bytes included, so names are judged by their encoding
    // alone.
    const std::pair<QByteArray, bool> cases[] = {
        {"plain", true}, {"caf\xc3\xa9", true}, {"a?b", true},      {"a\x01", true},
        {"a\x7f", true}, {"a\xc2\x85", true},   {"bad\xff", false}, {"\xe4\xb8\xad", true}};
    for (const auto& [name, valid] : cases) {
        // The name is printed in hex on failure because its raw bytes may not display.
        EXPECT_EQ(IsUtf8Name(name), valid) << name.toHex().constData();
    }
}

TEST_F(FolderScanTest, ListsOpenableFilesMatchingThePattern) {
    writeFile(QStringLiteral("F/a.djvu"), "a");
    writeFile(QStringLiteral("F/.hidden.djvu"), "h");
    writeFile(QStringLiteral("F/B.DJVU"), "b");
    writeFile(QStringLiteral("F/notes.txt"), "n");
    makeFolder(QStringLiteral("F/folder.djvu"));
    const QString fifo = path("F/pipe.djvu");
    ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0600), 0);
    // Matching ignores case and includes hidden files. It skips the folder and the FIFO even
    // though their names match, and returns bare names sorted with uppercase before lowercase.
    EXPECT_EQ(ListFilesInFolder(path("F"), "*.djvu"),
              (QStringList{".hidden.djvu", "B.DJVU", "a.djvu"}));
    // A trailing separator on the folder is accepted, and *.* matches the four regular files,
    // notes.txt among them.
    EXPECT_EQ(ListFilesInFolder(path("F") + "/", "*.*").size(), 4);
    EXPECT_EQ(ListFilesInFolder(path("F"), "*.txt"), QStringList{"notes.txt"});
    EXPECT_TRUE(ListFilesInFolder(path("F"), "*.pdf").isEmpty());
    // A missing folder gives an empty list, not an error.
    EXPECT_TRUE(ListFilesInFolder(path("missing"), "*.*").isEmpty());
}

TEST_F(FolderScanTest, AFolderOfThousandsOfFiles) {
    for (int i = 0; i < 3000; ++i) {
        // Names are zero-padded to four digits so sorted order matches numeric order and the first
        // is 0000.djvu.
        writeFile(QStringLiteral("big/%1.djvu").arg(i, 4, 10, QChar(u'0')), "x");
    }
    const QStringList names = ListFilesInFolder(path("big"), "*.djvu");
    EXPECT_EQ(names.size(), 3000);
    EXPECT_EQ(names.first(), "0000.djvu");
}

}  // namespace
}  // namespace pv
