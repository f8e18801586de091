/*
 * Tests file helpers on scratch files: UTF-8 text that throws AppError when it cannot be read or
 * written, a delete that swallows every failure, a wait that never ends early, the desktop folder
 * with a fallback, and exact list membership.
 */
#include "core/file_utils.h"

#include <QElapsedTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "core/app_error.h"
#include "core/file_probe.h"
#include "support/scratch.h"

namespace pv {
namespace {

class FileUtilsTest : public test::ScratchTest {};

TEST_F(FileUtilsTest, TextFilesRoundTripAsUtf8AndMissingFilesAreErrors) {
    const QString file = path(QStringLiteral("t.txt"));
    WriteTextFile(QString::fromUtf8("caf\xc3\xa9\nline two"), file);
    EXPECT_EQ(ReadTextFile(file), QString::fromUtf8("caf\xc3\xa9\nline two"));
    WriteTextFile(QStringLiteral("short"), file);
    EXPECT_EQ(readFile(file), "short") << "an existing file is emptied first";
    EXPECT_THROW(ReadTextFile(path(QStringLiteral("missing.txt"))), AppError);
    EXPECT_THROW(WriteTextFile(QStringLiteral("x"), path(QStringLiteral("no/such/dir/x.txt"))),
                 AppError);
}

TEST_F(FileUtilsTest, DeleteFileQuietlyIgnoresEveryFailure) {
    const QString file = writeFile(QStringLiteral("gone"), "x");
    DeleteFileQuietly(file);
    EXPECT_FALSE(QFile::exists(file));
    // Deleting a second time, an empty path and a folder all return quietly, and the folder is
    // left in place.
    DeleteFileQuietly(file);
    DeleteFileQuietly(QString());
    DeleteFileQuietly(makeFolder(QStringLiteral("folder")));
    EXPECT_TRUE(QDir(path(QStringLiteral("folder"))).exists());
}

TEST(WaitSeconds, NeverReturnsBeforeTheTimeAsked) {
    QElapsedTimer clock;
    clock.start();
    WaitSeconds(0.1);
    // The wait must last at least 0.1 s, which is 100,000,000 nanoseconds.
    EXPECT_GE(clock.nsecsElapsed(), 100'000'000) << "it returned before the time asked";
}

TEST_F(FileUtilsTest, DesktopFolderWithFallbackToHome) {
    // Home here is the scratch folder's "home". With Desktop present it is returned; once Desktop
    // is removed, home itself is returned. Both answers end in a slash.
    EXPECT_EQ(GetDesktopFolder(), path(QStringLiteral("home/Desktop/")));
    QDir(path(QStringLiteral("home/Desktop"))).removeRecursively();
    EXPECT_EQ(GetDesktopFolder(), path(QStringLiteral("home/")));
}

TEST(ListContainsText, ComparesExactlyWithCase) {
    const QStringList list{QStringLiteral("/a/B.djvu"), QStringLiteral("/c.djvu")};
    EXPECT_TRUE(ListContainsText(list, QStringLiteral("/a/B.djvu")));
    EXPECT_FALSE(ListContainsText(list, QStringLiteral("/a/b.djvu")));
    EXPECT_FALSE(ListContainsText({}, QStringLiteral("/c.djvu")));
}

}  // namespace
}  // namespace pv
