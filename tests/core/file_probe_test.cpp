/*
 * Checks the path probes against real scratch files: whether a path exists, is a folder or opens
 * for reading, its size, whether its name is taken, whether it is a plain file, and why a folder
 * cannot take a new file. The cases cover links, dangling links, FIFOs and unreadable files.
 */
#include "core/file_probe.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>

#include "support/scratch.h"

namespace pv {
namespace {

class FileProbeTest : public test::ScratchTest {};

TEST_F(FileProbeTest, AnswersForFilesFoldersLinksAndMissingPaths) {
    // The name holds a space, $( ) and quotes, so the probes must use the path exactly as given.
    const QString file = writeFile(QStringLiteral("a b/$(x) 'q'.djvu"), "0123456789");
    const QString folder = path(QStringLiteral("a b"));
    const QString missing = path(QStringLiteral("missing"));
    const QString hidden = writeFile(QStringLiteral(".hidden"), "h");
    const QString readOnly = writeFile(QStringLiteral("ro"), "r");
    ::chmod(readOnly.toUtf8().constData(), 0444);
    const QString link = path(QStringLiteral("link"));
    ASSERT_EQ(::symlink(file.toUtf8().constData(), link.toUtf8().constData()), 0);
    const QString dangling = path(QStringLiteral("dangling"));
    ASSERT_EQ(::symlink(missing.toUtf8().constData(), dangling.toUtf8().constData()), 0);

    // One row per path: the four answers about what the path reaches, then two answers about the
    // name itself.
    struct Case {
        QString path;
        bool exists, folder, openable;
        int size;
        bool taken, plain;  // the name itself
    };
    // A link to the file answers like its target for existence, opening and size, yet is not
    // plain. A dangling link does not exist, but its name is taken. A folder exists and is taken
    // but does not open and has size 0.
    const Case cases[] = {
        {file, true, false, true, 10, true, true},
        {folder, true, true, false, 0, true, false},
        {missing, false, false, false, 0, false, false},
        {hidden, true, false, true, 1, true, true},
        {readOnly, true, false, true, 1, true, true},
        {QString(), false, false, false, 0, false, false},
        {link, true, false, true, 10, true, false},
        {dangling, false, false, false, 0, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathExists(c.path), c.exists) << c.path.toStdString();
        EXPECT_EQ(IsFolder(c.path), c.folder) << c.path.toStdString();
        EXPECT_EQ(IsOpenableFile(c.path), c.openable) << c.path.toStdString();
        EXPECT_EQ(CappedFileSize(c.path), c.size) << c.path.toStdString();
        EXPECT_EQ(NameIsTaken(c.path), c.taken) << c.path.toStdString();
        EXPECT_EQ(IsPlainFile(c.path), c.plain) << c.path.toStdString();
    }
}

TEST_F(FileProbeTest, AFileTheUserMayNotReadIsNotOpenable) {
    // Root's reads ignore permission bits, so a mode 0000 file would still open.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root opens any file; the refusal cannot be shown";
    }
    const QString secret = writeFile(QStringLiteral("secret"), "0123456789");
    ::chmod(secret.toUtf8().constData(), 0000);
    EXPECT_TRUE(PathExists(secret));
    EXPECT_FALSE(IsOpenableFile(secret));
    // A file that cannot be opened reports size 0, not its 10 bytes.
    EXPECT_EQ(CappedFileSize(secret), 0);
}

TEST_F(FileProbeTest, AFifoIsNotOpenableAndDoesNotHang) {
    const QString fifo = path(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0600), 0);
    // Opening a FIFO for reading would wait for a writer; the probe must answer false without
    // blocking.
    EXPECT_FALSE(IsOpenableFile(fifo));
    EXPECT_EQ(CappedFileSize(fifo), 0);
}

TEST_F(FileProbeTest, NoRoomSaysWhyAFolderTakesNothingMore) {
    const QString folder = makeFolder(QStringLiteral("room"));
    // An empty string means the folder can take a new file, and the probe must remove anything it
    // wrote there.
    EXPECT_EQ(NoRoomIn(folder), QString());
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{})
        << "the probe leaves nothing behind";
    // For a missing folder, the reason is the system's error text.
    EXPECT_EQ(NoRoomIn(path(QStringLiteral("missing"))), "No such file or directory");
}

}  // namespace
}  // namespace pv
