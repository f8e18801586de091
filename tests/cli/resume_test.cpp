#include <signal.h>

#include <taglib/chapterframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <limits>
#include <random>

#include "support/audio.h"
#include "support/scans.h"
#include "support/scratch.h"

namespace pv {
namespace {

// What a result sounds like from outside: its decoded length and where its chapters start.
struct Heard {
    double seconds = 0;
    std::vector<long> chapterStartsMs;
};

Heard Hear(const QString& mp3) {
    Heard heard;
    heard.seconds = test::DecodeMp3(mp3).seconds();
    TagLib::MPEG::File file(QFile::encodeName(mp3).constData(), false);
    if (TagLib::ID3v2::Tag* tag = file.ID3v2Tag(false)) {
        for (const TagLib::ID3v2::Frame* frame : tag->frameListMap()["CHAP"]) {
            const auto* chapter = dynamic_cast<const TagLib::ID3v2::ChapterFrame*>(frame);
            heard.chapterStartsMs.push_back(chapter != nullptr ? chapter->startTime() : -1);
        }
    }
    return heard;
}

// A conversion killed outright keeps what it finished in the cache folder; the next run of the
// same book with the same settings goes on from there and makes the result an uninterrupted run
// makes. Real books with an outline, spoken fast.
class ResumeTest : public test::ScratchTest {
  protected:
    void SetUp() override {
        ScratchTest::SetUp();
        book = test::CorpusBook("test062C.djvu");
        out = makeFolder(QStringLiteral("out"));
        result = out + QStringLiteral("/test062C.mp3");
    }

    QStringList arguments(const QStringList& more) const {
        return QStringList{QStringLiteral("--each"),  QStringLiteral("--quiet"),
                           QStringLiteral("--pages"), pages,
                           QStringLiteral("--rate"),  QStringLiteral("10"),
                           QStringLiteral("--jobs"),  QStringLiteral("2"),
                           QStringLiteral("-o"),      out} +
               more + QStringList{book};
    }
    QFileInfoList journals() const {
        return QDir(path(QStringLiteral("cache/pagevoice/resume")))
            .entryInfoList({QStringLiteral("*.journal")}, QDir::Files);
    }
    // -1 when there is none.
    qint64 journalBytes() const {
        if (journals().isEmpty()) {
            return -1;
        }
        qint64 bytes = 0;
        for (const QFileInfo& journal : journals()) {
            bytes += journal.size();
        }
        return bytes;
    }
    // A conversion, killed once the journals hold `killAt` bytes (never when 0). What they held
    // at the least while there were any: a run that goes on from a journal never empties it.
    qint64 run(qint64 killAt, const QStringList& more = {}) const {
        QProcess p;
        p.start(test::BuildDir() + QStringLiteral("/pagevoice-cli"), arguments(more));
        EXPECT_TRUE(p.waitForStarted());
        qint64 least = std::numeric_limits<qint64>::max();
        bool ended = false;
        for (qint64 now = journalBytes(); !ended && (killAt == 0 || now < killAt);
             now = journalBytes()) {
            if (now >= 0) {
                least = std::min(least, now);
            }
            ended = p.waitForFinished(5) || p.state() == QProcess::NotRunning;
        }
        if (killAt > 0) {
            EXPECT_FALSE(ended) << "the run ended before it was killed";
            // Never kill(0, …): with the run gone that would end this test's whole group.
            if (const qint64 pid = p.processId(); !ended && pid > 0) {
                ::kill(static_cast<pid_t>(pid), SIGKILL);
            }
            p.waitForFinished();
            EXPECT_FALSE(QFile::exists(result));
            EXPECT_GE(journalBytes(), killAt);
        } else {
            EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        }
        return least;
    }
    // The uninterrupted run's result, its MP3 removed again.
    Heard whole() {
        run(0);
        const Heard heard = Hear(result);
        wholeBytes = QFileInfo(result).size();
        wholeFile = readFile(result);
        EXPECT_TRUE(journals().isEmpty());
        EXPECT_TRUE(QFile::remove(result));
        return heard;
    }
    void expectSame(const Heard& uninterrupted) const {
        const Heard resumed = Hear(result);
        EXPECT_NEAR(resumed.seconds, uninterrupted.seconds, uninterrupted.seconds * 0.0005);
        ASSERT_EQ(resumed.chapterStartsMs.size(), uninterrupted.chapterStartsMs.size());
        for (std::size_t i = 0; i < resumed.chapterStartsMs.size(); ++i) {
            EXPECT_NEAR(resumed.chapterStartsMs[i], uninterrupted.chapterStartsMs[i], 20)
                << "chapter " << i;
        }
        // Cut where the uninterrupted run cuts, the rest is spoken as that run speaks it.
        EXPECT_TRUE(readFile(result) == wholeFile) << "the same bytes as the uninterrupted run";
        EXPECT_TRUE(journals().isEmpty()) << "the journal outlived its result";
    }

    QString pages = QStringLiteral("1-20");
    QString book, out, result;
    qint64 wholeBytes = 0;
    QByteArray wholeFile;
    // More than what a run may drop from a journal's end: a record cut by a kill, and the
    // segments after the last one that ends a speaker's group (a run goes on only from there).
    static constexpr qint64 kOneRecord = 512 << 10;
};

// Twenty pages killed after about a tenth, half and nine tenths of the audio (seeded points near
// them), each run going on from the one before, end as the uninterrupted run does.
TEST_F(ResumeTest, AKilledRunIsFinishedByTheNext) {
    const Heard uninterrupted = whole();
    ASSERT_EQ(uninterrupted.chapterStartsMs.size(), 20u);
    std::mt19937 seeded(23);
    std::uniform_real_distribution<double> near(-0.03, 0.03);
    qint64 kept = 0;
    for (const double share : {0.10, 0.50, 0.90}) {
        SCOPED_TRACE(share);
        const qint64 least = run(static_cast<qint64>((share + near(seeded)) * wholeBytes));
        EXPECT_GE(least, kept - kOneRecord) << "the run started again from nothing";
        kept = journalBytes();
        EXPECT_EQ(QDir(path(QStringLiteral("cache/pagevoice/resume")))
                      .entryList({QStringLiteral("*.gain")}, QDir::Files)
                      .size(),
                  1)
            << "the voice's measured loudness is kept, so a next run goes straight to speaking";
    }
    EXPECT_GE(run(0), kept - kOneRecord);
    expectSame(uninterrupted);
}

// Kills at random moments early in a run, where it reads, shapes and starts speaking: whatever
// each kept, the last run ends with the very bytes of an uninterrupted run.
TEST_F(ResumeTest, KillsAtRandomMomentsEndInTheSameBytes) {
    const Heard uninterrupted = whole();
    std::mt19937 seeded(7);
    std::uniform_int_distribution<int> moment(200, 4000);
    for (int kill = 0; kill < 5; ++kill) {
        QProcess p;
        p.start(test::BuildDir() + QStringLiteral("/pagevoice-cli"), arguments({}));
        ASSERT_TRUE(p.waitForStarted());
        const int ms = moment(seeded);
        SCOPED_TRACE(ms);
        if (!p.waitForFinished(ms)) {
            ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
            p.waitForFinished();
        }
        if (QFile::exists(result)) {
            ASSERT_TRUE(QFile::remove(result)) << "the run ended before it was killed";
        }
    }
    run(0);
    expectSame(uninterrupted);
}

// A journal cut within a record (a kill while writing it) is used up to there; one with a damaged
// key is not used at all; a run with other settings leaves another's journal alone.
// Pages enough for several segments, so that a kill at half finds the run still going.
TEST_F(ResumeTest, DamagedOrForeignJournalsAreNotTrusted) {
    pages = QStringLiteral("1-12");
    const Heard uninterrupted = whole();
    ASSERT_GE(uninterrupted.chapterStartsMs.size(), 5u);
    run(wholeBytes / 2);
    const QString journal = journals().value(0).filePath();
    {
        QFile file(journal);
        ASSERT_TRUE(file.resize(file.size() - 1000));
    }
    const QByteArray cut = readFile(QDir(root()).relativeFilePath(journal));

    pages = QStringLiteral("1-2");
    run(0, {QStringLiteral("--volume"), QStringLiteral("90")});
    EXPECT_EQ(readFile(QDir(root()).relativeFilePath(journal)), cut);
    EXPECT_EQ(journals().size(), 1);
    ASSERT_TRUE(QFile::remove(result));

    pages = QStringLiteral("1-12");
    EXPECT_GE(run(0), cut.size() - kOneRecord);
    expectSame(uninterrupted);
    ASSERT_TRUE(QFile::remove(result));

    run(wholeBytes / 3);
    {
        QFile file(journals().value(0).filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(40));  // within the key
        ASSERT_TRUE(file.putChar('X'));
    }
    EXPECT_LT(run(0), 1024) << "a journal with a damaged key was used";
    expectSame(uninterrupted);
}

}  // namespace
}  // namespace pv
