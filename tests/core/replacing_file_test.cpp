#include "core/replacing_file.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>

#include "support/scratch.h"

namespace pv {
namespace {

class ReplacingFileTest : public test::ScratchTest {
  protected:
    QStringList entries(const QString& folder) const {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                      QDir::Name);
    }
};

TEST_F(ReplacingFileTest, ANameAtTheFileSystemsLimitIsWrittenWholeUnderAShorterHiddenName) {
    const QString folder = makeFolder(QStringLiteral("out"));
    // 255 bytes in all, some of them two-byte letters, so a cut could split one.
    const QString name = QString(121, QChar(0x00e9)) + QStringLiteral("abcdefgh.mp3");
    ASSERT_EQ(name.toUtf8().size(), 254);
    const QString path = folder + u'/' + name;
    const QByteArray stem = ReplacingFile::TemporaryStem(path);
    const QByteArray hidden = stem.mid(stem.lastIndexOf('/') + 1) + "XXXXXX";
    EXPECT_LE(hidden.size(), NAME_MAX);
    EXPECT_TRUE(QString::fromUtf8(hidden).toUtf8() == hidden) << "no letter cut in two";

    ReplacingFile file(path);
    ASSERT_TRUE(file.open()) << file.error().toStdString();
    ASSERT_TRUE(file.write("whole"));
    ASSERT_TRUE(file.commit()) << file.error().toStdString();
    EXPECT_EQ(entries(folder), QStringList{name});
}

// A result placed without replacing: a file that appeared at its name meanwhile (another run's)
// is kept, and the result goes to the next name that is free; a replacing commit still replaces.
TEST_F(ReplacingFileTest, ANewFileNeverReplacesOneThatAppearedAtItsName) {
    const QString folder = makeFolder(QStringLiteral("out"));
    ReplacingFile mine(folder + QStringLiteral("/Joined.mp3"));
    ASSERT_TRUE(mine.open());
    ASSERT_TRUE(mine.write("mine"));
    writeFile(QStringLiteral("out/Joined.mp3"), "theirs, written meanwhile");
    writeFile(QStringLiteral("out/Joined (2).mp3"), "another's");
    int asked = 0;
    ASSERT_TRUE(mine.commitNew([&] {
        ++asked;
        return folder + QStringLiteral("/Joined (%1).mp3").arg(asked + 1);
    })) << mine.error().toStdString();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(mine.path(), folder + QStringLiteral("/Joined (3).mp3"));
    EXPECT_EQ(readFile(QStringLiteral("out/Joined.mp3")), "theirs, written meanwhile");
    EXPECT_EQ(readFile(QStringLiteral("out/Joined (2).mp3")), "another's");
    EXPECT_EQ(readFile(QStringLiteral("out/Joined (3).mp3")), "mine");
    EXPECT_EQ(entries(folder).size(), 3) << "no temporary file left";

    ReplacingFile again(folder + QStringLiteral("/Joined (3).mp3"));
    ASSERT_TRUE(again.open());
    ASSERT_TRUE(again.write("mine, made again"));
    ASSERT_TRUE(again.commit());
    EXPECT_EQ(readFile(QStringLiteral("out/Joined (3).mp3")), "mine, made again");

    ReplacingFile nowhere(folder + QStringLiteral("/Joined.mp3"));
    ASSERT_TRUE(nowhere.open());
    EXPECT_FALSE(nowhere.commitNew([] { return QString(); })) << "no other name: a failure";
    EXPECT_EQ(nowhere.errorNumber(), EEXIST);
    EXPECT_EQ(entries(folder).size(), 3);
}

TEST_F(ReplacingFileTest, OnlyLeftoversOfGoneWritersOfThisMachineAreRemoved) {
    const QString folder = makeFolder(QStringLiteral("out"));
    const QString result = folder + QStringLiteral("/book.mp3");
    // A writer's stem names this process; make the same for a process that is gone, and for
    // one of another machine sharing the folder.
    const QByteArray mine = ReplacingFile::TemporaryStem(result);
    const QByteArray own = QByteArray::number(::getpid());
    const QByteArray gone = QByteArray(mine).replace('-' + own + '-', "-4194303-");
    QByteArray elsewhere = mine;
    const qsizetype host = elsewhere.indexOf(".part-") + 6;
    elsewhere.replace(host, 8, "00000000" == elsewhere.mid(host, 8) ? "11111111" : "00000000");
    for (const QByteArray& stem : {mine, gone, elsewhere}) {
        QFile f(QFile::decodeName(stem + "abc123"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A folder and a visible file that merely look alike stay too.
    ASSERT_TRUE(QDir().mkdir(QFile::decodeName(gone + "folder")));
    writeFile(QStringLiteral("out/book.mp3.part-x"), "not hidden");

    EXPECT_EQ(ReplacingFile::RemoveLeftovers(folder), 1);
    const QStringList left = entries(folder);
    EXPECT_EQ(left.size(), 4) << left.join(u' ').toStdString();
    EXPECT_FALSE(left.contains(QFile::decodeName(gone.mid(gone.lastIndexOf('/') + 1) + "abc123")));
    EXPECT_EQ(ReplacingFile::RemoveLeftovers(path(QStringLiteral("absent"))), 0);
}

}  // namespace
}  // namespace pv
