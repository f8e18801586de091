#include "core/record_journal.h"

#include <QDateTime>
#include <QFile>

#include "support/scratch.h"

namespace pv {
namespace {

class RecordJournalTest : public test::ScratchTest {
  protected:
    QString file() const { return path(QStringLiteral("kept/one.journal")); }
    // Three records written, the journal let go.
    void writeThree() const {
        RecordJournal journal(file());
        ASSERT_TRUE(journal.open());
        for (const QByteArray& record : records) {
            ASSERT_TRUE(journal.append(record));
        }
    }
    QList<QByteArray> readAll() const {
        RecordJournal journal(file());
        EXPECT_TRUE(journal.open());
        QList<QByteArray> read;
        while (const std::optional<QByteArray> record = journal.next()) {
            read.append(*record);
        }
        return read;
    }

    const QList<QByteArray> records{QByteArrayLiteral("first"), QByteArray(70000, 'b'),
                                    QByteArrayLiteral("third")};
};

TEST_F(RecordJournalTest, RecordsReadBackInOrder) {
    writeThree();
    EXPECT_EQ(readAll(), records);
}

// Whatever damage a killed writer or the disk leaves, only the records before it are read; the
// next record appended replaces the damaged tail.
TEST_F(RecordJournalTest, ReadingStopsAtDamage) {
    const qint64 firstEnd = 8 + 5 + 32;
    const struct {
        const char* what;
        qint64 at;  // the byte changed, or the length cut to when negative
        int sound;  // records read back
    } cases[] = {
        {"cut within the second's payload", -(firstEnd + 8 + 100), 1},
        {"cut within the last checksum", -(firstEnd + 8 + 70000 + 32 + 8 + 5 + 10), 2},
        {"cut within the first header", -3, 0},
        {"a payload byte changed", firstEnd + 8 + 500, 1},
        {"a length byte changed", firstEnd + 5, 1},
        {"a checksum byte changed", 8 + 5 + 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(file());
        writeThree();
        QFile damaged(file());
        if (c.at < 0) {
            ASSERT_TRUE(damaged.resize(-c.at));
        } else {
            ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
            ASSERT_TRUE(damaged.seek(c.at));
            char byte = 0;
            ASSERT_TRUE(damaged.getChar(&byte));
            ASSERT_TRUE(damaged.seek(c.at));
            ASSERT_TRUE(damaged.putChar(static_cast<char>(byte ^ 0x41)));
            damaged.close();
        }
        EXPECT_EQ(readAll(), records.mid(0, c.sound));
        {
            RecordJournal journal(file());
            ASSERT_TRUE(journal.open());
            while (journal.next()) {
            }
            ASSERT_TRUE(journal.append(QByteArrayLiteral("after")));
        }
        EXPECT_EQ(readAll(), records.mid(0, c.sound) + QList<QByteArray>{"after"});
    }
}

// One writer at a time: a second holder is refused until the first lets go.
TEST_F(RecordJournalTest, OneHolderAtATime) {
    RecordJournal first(file());
    ASSERT_TRUE(first.open());
    RecordJournal second(file());
    EXPECT_FALSE(second.open());
    first.remove();
    EXPECT_FALSE(QFile::exists(file()));
    EXPECT_TRUE(second.open());
}

// The folder keeps journals for a while and within a size: old ones go, then the oldest, but
// never one that is held.
TEST_F(RecordJournalTest, TrimDropsOldAndOversizedButNotHeld) {
    const QString folder = makeFolder(QStringLiteral("kept"));
    const auto make = [&](const QString& name, int kilobytes, int daysOld) {
        const QString made =
            writeFile(QStringLiteral("kept/") + name, QByteArray(kilobytes << 10, 'x'));
        QFile f(made);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        EXPECT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addDays(-daysOld),
                                  QFileDevice::FileModificationTime));
        return made;
    };
    const QString stale = make(QStringLiteral("stale"), 1, 40);
    const QString heldStale = make(QStringLiteral("held"), 1, 41);
    const QString older = make(QStringLiteral("older"), 100, 3);
    const QString newer = make(QStringLiteral("newer"), 100, 1);
    RecordJournal held(heldStale);
    ASSERT_TRUE(held.open());
    RecordJournal::Trim(folder, 30, 150 << 10);
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(heldStale));
    EXPECT_FALSE(QFile::exists(older));
    EXPECT_TRUE(QFile::exists(newer));
}

}  // namespace
}  // namespace pv
