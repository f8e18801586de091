/*
 * Exercises the file helpers in a scratch folder given by test::ScratchTest: text read and written
 * as UTF-8, byte writes that skip existing files and do not follow links, a delete and copies that
 * swallow every failure, a wait driven by a seconds-since-midnight clock, the desktop lookup and
 * exact matching in a list. Each test makes and reads its files only through the fixture's path,
 * writeFile, makeFolder and readFile helpers.
 */
#include "base/file_utils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "base/app_error.h"
#include "platform/file_probe.h"
#include "support/scratch.h"

namespace pv {
namespace {

class FileUtilsTest : public test::ScratchTest {};

TEST_F(FileUtilsTest, TextFilesRoundTripAsUtf8AndMissingFilesAreErrors) {
    const QString file = path(QStringLiteral("t.txt"));
    WriteTextFile(QString::fromUtf8("caf\xc3\xa9\nline two"), file);
    EXPECT_EQ(ReadTextFile(file), QString::fromUtf8("caf\xc3\xa9\nline two"));
    WriteTextFile(QStringLiteral("short"), file);
    // The second, shorter write must leave no tail of the first, so reading the raw bytes shows
    // the file was emptied before writing and not written over in place.
    EXPECT_EQ(readFile(file), "short") << "an existing file is emptied first";
    // Reading a missing file and writing into a folder that does not exist both raise AppError
    // instead of failing quietly.
    EXPECT_THROW(ReadTextFile(path(QStringLiteral("missing.txt"))), AppError);
    EXPECT_THROW(WriteTextFile(QStringLiteral("x"), path(QStringLiteral("no/such/dir/x.txt"))),
                 AppError);
}

TEST_F(FileUtilsTest, WriteBytesIfMissingNeverOverwrites) {
    const QString file = writeFile(QStringLiteral("tool"), "damaged");
    // The file already exists, so its damaged content stays even though the bytes offered differ.
    WriteBytesIfMissing("fresh bytes", file);
    EXPECT_EQ(readFile(file), "damaged");
    const QString fresh = path(QStringLiteral("fresh"));
    // The (data, 3) form keeps the embedded zero byte that a plain literal would stop at, so this
    // checks that the whole length is written.
    WriteBytesIfMissing(QByteArray("a\0b", 3), fresh);
    EXPECT_EQ(readFile(fresh), QByteArray("a\0b", 3));
    // A dangling link is not written through.
    const QString target = path(QStringLiteral("elsewhere"));
    const QString link = path(QStringLiteral("link"));
    // The link points at a path that does not exist; had the write followed it, target would now
    // exist.
    ASSERT_EQ(::symlink(target.toUtf8().constData(), link.toUtf8().constData()), 0);
    WriteBytesIfMissing("x", link);
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(FileUtilsTest, DeleteFileQuietlyIgnoresEveryFailure) {
    const QString file = writeFile(QStringLiteral("gone"), "x");
    DeleteFileQuietly(file);
    EXPECT_FALSE(QFile::exists(file));
    // A second delete of a file already gone, an empty path and a folder must each return without
    // throwing, and the folder stays in place.
    DeleteFileQuietly(file);
    DeleteFileQuietly(QString());
    DeleteFileQuietly(makeFolder(QStringLiteral("folder")));
    EXPECT_TRUE(QDir(path(QStringLiteral("folder"))).exists());
}

TEST_F(FileUtilsTest, SafeCopyFileCopiesOnlyAnOpenableSourceIntoAnExistingFolder) {
    const QString source = writeFile(QStringLiteral("in/doc one.djvu"), "content");
    makeFolder(QStringLiteral("out"));

    // The doubled slash in the destination still lands in out/copy.djvu, and the space in the
    // source name is carried through.
    SafeCopyFile(source, path(QStringLiteral("out//copy.djvu")));
    EXPECT_EQ(readFile(QStringLiteral("out/copy.djvu")), "content");

    // A longer file at the destination is replaced whole, so no tail of its old text is left.
    writeFile(QStringLiteral("out/copy.djvu"), "older and longer");
    SafeCopyFile(source, path(QStringLiteral("out/copy.djvu")));
    EXPECT_EQ(readFile(QStringLiteral("out/copy.djvu")), "content") << "replaced";

    // Four copies that must do nothing: a source that does not exist, a destination folder that
    // does not exist, a folder as the source and a blank source path; none throws and none leaves
    // a file.
    SafeCopyFile(path(QStringLiteral("in/missing.djvu")), path(QStringLiteral("out/m.djvu")));
    SafeCopyFile(source, path(QStringLiteral("nofolder/x.djvu")));
    SafeCopyFile(path(QStringLiteral("in")), path(QStringLiteral("out/dir.djvu")));
    SafeCopyFile(QStringLiteral("  "), path(QStringLiteral("out/blank.djvu")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("out/m.djvu"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("nofolder/x.djvu"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("out/dir.djvu"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("out/blank.djvu"))));
}

TEST_F(FileUtilsTest, CopyFileQuietlyReplacesALinkInsteadOfWritingThroughIt) {
    const QString source = writeFile(QStringLiteral("src"), "new");
    const QString victim = writeFile(QStringLiteral("victim"), "keep me");
    const QString target = path(QStringLiteral("target"));
    // target is a link to victim; the copy must replace the link itself, so victim keeps its text
    // while target becomes a file holding the new text.
    ASSERT_EQ(::symlink(victim.toUtf8().constData(), target.toUtf8().constData()), 0);
    CopyFileQuietly(source, target);
    EXPECT_EQ(readFile(QStringLiteral("victim")), "keep me");
    EXPECT_EQ(readFile(QStringLiteral("target")), "new");
}

TEST(WaitSeconds, CountsAcrossMidnight) {
    for (const double wanted : {1.0, 3.0}) {
        double clock = 86398.0;  // two seconds before midnight
        double waited = 0.0;
        // The injected clock starts two seconds before midnight, moves 0.25 s per reading and
        // wraps to 0 at 86400, so for 3 s the end reading is 1.0 and a plain end minus start would
        // be negative; the wait must still count the wrap as 3 s.
        WaitSeconds(wanted, [&] {
            const double now = clock;
            clock += 0.25;
            waited += 0.25;
            if (clock >= 86400.0) {
                clock -= 86400.0;
            }
            return now;
        });
        // The first reading is the start; the wait ends at the first reading past the target.
        EXPECT_NEAR(waited - 0.25, wanted, 0.25 + 1e-9) << wanted;
    }
}

TEST(WaitSeconds, ReadsTheRealClockByDefault) {
    const double start = SecondsSinceMidnight();
    WaitSeconds(0.1);
    // With no clock given the wait reads SecondsSinceMidnight; a day is added back if the test
    // itself ran across midnight.
    double waited = SecondsSinceMidnight() - start;
    if (waited < 0) {
        waited += 86400;
    }
    EXPECT_GE(waited, 0.1) << "it returned before the time asked";
}

TEST_F(FileUtilsTest, DesktopFolderWithFallbackToHome) {
    // The scratch home holds a Desktop folder, returned with a trailing slash; once it is removed
    // the home folder itself is returned, again with the slash.
    EXPECT_EQ(GetDesktopFolder(), path(QStringLiteral("home/Desktop/")));
    QDir(path(QStringLiteral("home/Desktop"))).removeRecursively();
    EXPECT_EQ(GetDesktopFolder(), path(QStringLiteral("home/")));
}

TEST(ListContainsText, ComparesExactlyWithCase) {
    // Matching is whole-string and case-sensitive: a path that differs only in case is not found,
    // and an empty list finds nothing.
    const QStringList list{QStringLiteral("/a/B.djvu"), QStringLiteral("/c.djvu")};
    EXPECT_TRUE(ListContainsText(list, QStringLiteral("/a/B.djvu")));
    EXPECT_FALSE(ListContainsText(list, QStringLiteral("/a/b.djvu")));
    EXPECT_FALSE(ListContainsText({}, QStringLiteral("/c.djvu")));
}

}  // namespace
}  // namespace pv
