/*
 * Tests the per-user temp folder, named pagevoice-<uid> inside a base folder. It is created with
 * mode 0700 and reused when present. It is refused when the name is a symbolic link or a file,
 * when others may write to it, or when another user owns it. TempFolderBase takes TEMP, then
 * TMPDIR, then /tmp.
 */
#include "core/private_temp_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include "support/scratch.h"

namespace pv {
namespace {

class PrivateTempFolderTest : public test::ScratchTest {};

TEST_F(PrivateTempFolderTest, IsCreatedPrivateInsideTheBase) {
    // The base here ends in a slash and the result has no doubled slash. The second call, without
    // the slash, must reuse the same folder.
    const TempFolderResult r = OpenPrivateTempFolder(path(QStringLiteral("tmp/")));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.path, path(QStringLiteral("tmp/pagevoice-%1").arg(::getuid())));
    struct stat st {};
    // lstat checks the entry itself, not what a link would point to.
    ASSERT_EQ(::lstat(r.path.toUtf8().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(OpenPrivateTempFolder(path(QStringLiteral("tmp"))).ok()) << "reused";
}

TEST_F(PrivateTempFolderTest, BaseComesFromTempThenTmpdirThenSlashTmp) {
    qputenv("TEMP", "/from/temp");
    qputenv("TMPDIR", "/from/tmpdir");
    EXPECT_EQ(TempFolderBase(), "/from/temp");
    // An empty TEMP counts as unset, so TMPDIR is used.
    qputenv("TEMP", "");
    EXPECT_EQ(TempFolderBase(), "/from/tmpdir");
    qunsetenv("TEMP");
    qunsetenv("TMPDIR");
    EXPECT_EQ(TempFolderBase(), "/tmp");
}

TEST_F(PrivateTempFolderTest, RefusesALinkAFileAndAFolderOthersMayWrite) {
    const QString base = makeFolder(QStringLiteral("base"));
    const QString t = base + QStringLiteral("/pagevoice-%1").arg(::getuid());
    const QString elsewhere = makeFolder(QStringLiteral("attacker"));

    // A link at the folder's name that points to another folder must be refused rather than
    // followed.
    ASSERT_EQ(::symlink(elsewhere.toUtf8().constData(), t.toUtf8().constData()), 0);
    TempFolderResult r = OpenPrivateTempFolder(base);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains(QStringLiteral("symbolic link"))) << r.error.toStdString();
    ::unlink(t.toUtf8().constData());

    // A regular file at the name is refused; the unlink after it clears the way for the next case.
    writeFile(QStringLiteral("base/pagevoice-%1").arg(::getuid()), "x");
    r = OpenPrivateTempFolder(base);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains(QStringLiteral("not a folder")));
    ::unlink(t.toUtf8().constData());

    ASSERT_EQ(::mkdir(t.toUtf8().constData(), 0700), 0);
    ::chmod(t.toUtf8().constData(), 0777);
    r = OpenPrivateTempFolder(base);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains(QStringLiteral("other users may write"))) << r.error.toStdString();
    EXPECT_TRUE(r.path.isEmpty());
}

TEST_F(PrivateTempFolderTest, RefusesAFolderOwnedBySomeoneElse) {
    // Only root can change the owner, so other users skip.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can make a folder that belongs to someone else";
    }
    const QString base = makeFolder(QStringLiteral("base"));
    const QString t = base + QStringLiteral("/pagevoice-%1").arg(::getuid());
    ASSERT_EQ(::mkdir(t.toUtf8().constData(), 0700), 0);
    ASSERT_EQ(::chown(t.toUtf8().constData(), 65534, 65534), 0);
    const TempFolderResult r = OpenPrivateTempFolder(base);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains(QStringLiteral("another user"))) << r.error.toStdString();
}

}  // namespace
}  // namespace pv
