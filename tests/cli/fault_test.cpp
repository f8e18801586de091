// Real faults, met as a user meets them through the command line: each ends with a complete MP3
// or none, a message with the real reason, an exit code that tells the truth, and no file of the
// user's touched.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QThread>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>

#include "core/replacing_file.h"
#include "support/audio.h"
#include "support/scratch.h"

namespace pv {
namespace {

const QString kShort = QStringLiteral("The keeper climbed the stairs and lit the lamp.");

// Thirty numbered lines make a document long enough to keep the speech tools busy for a while. The
// signal, concurrency and full-disk tests use it to catch a run midway or to produce more than the
// small tmpfs can hold.
QString longPage() {
    QString page;
    for (int i = 0; i < 30; ++i) {
        page += QStringLiteral("Line %1 of a long story that keeps the engine busy.\n").arg(i);
    }
    return page;
}

// Each test gets fresh "out" and "tools" folders under the scratch area. Every program the tests
// start goes through start(), so a tool planted in "tools" and any entries in extraEnv reach the
// command line program.
class FaultTest : public test::ScratchTest {
  protected:
    struct Result {
        int code = -1;
        QString out, err;
    };

    // The base SetUp runs first, because makeFolder works inside the scratch area that ScratchTest
    // prepares.
    void SetUp() override {
        ScratchTest::SetUp();
        out = makeFolder(QStringLiteral("out"));
        tools = makeFolder(QStringLiteral("tools"));
    }

    // Puts "tools" ahead of the inherited PATH, so a script from planTool shadows the real program
    // of that name, then lays extraEnv over the inherited variables. If the start fails, the fatal
    // assertion returns only from this helper, not from the calling test.
    void start(QProcess& p, const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The new PATH is "<tools>:<old PATH>", so the shell's search finds "tools" first.
        env.insert(QStringLiteral("PATH"), tools + u':' + env.value(QStringLiteral("PATH")));
        for (auto it = extraEnv.cbegin(); it != extraEnv.cend(); ++it) {
            env.insert(it.key(), it.value());
        }
        p.setProcessEnvironment(env);
        p.start(test::BuildDir() + QStringLiteral("/pagevoice-cli"), args);
        ASSERT_TRUE(p.waitForStarted());
    }
    // Waits up to four minutes before reading both streams, so all buffered output is collected.
    // An abnormal exit (a crash or a death by signal) becomes -1, so it can never match an
    // expected exit code.
    Result finish(QProcess& p) {
        EXPECT_TRUE(p.waitForFinished(240000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    // Runs the program to completion before returning; the concurrency test uses start and finish
    // directly instead.
    Result cli(const QStringList& args) {
        QProcess p;
        start(p, args);
        return finish(p);
    }
    // A program of that name found before the real one on PATH.
    void planTool(const QString& name, const QByteArray& script) {
        const QString file = tools + u'/' + name;
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + script);
        f.close();
        // Owner-only read, write and execute is enough, because the program runs as the same user
        // as the test.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // An indirect document (an index beside one file per page) of `pages` pages.
    QString makeIndirect(const QString& folder, int pages) {
        QStringList texts;
        for (int i = 1; i <= pages; ++i) {
            texts << QStringLiteral("Page %1 says something worth hearing.").arg(i);
        }
        // Builds a bundled document first, then djvmcvt splits it into an index plus one file per
        // page. The rows below rely on those page files being named p1.djvu, p2.djvu and so on.
        const QString bundled = makeDocument(folder + QStringLiteral("-bundled.djvu"), texts);
        const QString dir = makeFolder(folder);
        QProcess convert;
        convert.start(QStringLiteral("djvmcvt"),
                      {QStringLiteral("-i"), bundled, dir, QStringLiteral("index.djvu")});
        // These are EXPECTs, not ASSERTs, so a failed conversion still returns the index path, and
        // the row then fails on its own checks.
        EXPECT_TRUE(convert.waitForFinished(60000));
        EXPECT_EQ(convert.exitCode(), 0);
        return dir + QStringLiteral("/index.djvu");
    }
    QStringList outFiles() const {
        // Hidden entries are listed too, so a leftover dot-file left in the output folder counts
        // against a row.
        return QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // One row a fault: what is set up, what the user is told, the exit code, what is on disk.
    struct Fault {
        // Used as the SCOPED_TRACE label, so each failure names its row.
        const char* name;
        std::function<QStringList()> setUp;  // gives the command line's arguments
        // The exit code the program must return for this fault.
        int code;
        const char* told;  // a part of standard error; "" for none in particular
        std::function<void(const Result&)> check;
    };

    QString out;
    QString tools;
    // Entries stay set for the rest of the test that adds them and apply to every later start() in
    // it.
    QHash<QString, QString> extraEnv;
};

// Each row runs in emptied "out" and "tools" folders with no settings file, so a tool or setting
// planted by one row cannot reach the next.
TEST_F(FaultTest, EachFaultEndsWholeOrAbsentWithTheRealReason) {
    const Fault faults[] = {
        {"a link planted at the result's name",
         [this] {
             const QString precious = writeFile(QStringLiteral("precious.txt"), "mine");
             // The link at book.mp3 points at the user's own file. Writing through it would
             // replace "mine", so the result has to go under another name.
             QFile::link(precious, out + QStringLiteral("/book.mp3"));
             return QStringList{QStringLiteral("-o"), out,
                                makeDocument(QStringLiteral("in/book.djvu"), {kShort})};
         },
         0, "",
         [this](const Result& r) {
             EXPECT_EQ(readFile(QStringLiteral("precious.txt")), "mine");
             EXPECT_TRUE(QFileInfo(out + QStringLiteral("/book.mp3")).isSymLink())
                 << "the link is someone else's and kept";
             // The first free name after the link is the " (2)" form, and the program prints it as
             // the only line on standard output.
             const QString mp3 = out + QStringLiteral("/book (2).mp3");
             EXPECT_GT(test::DecodeMp3(mp3).seconds(), 1.0);
             EXPECT_EQ(r.out, mp3 + u'\n');
         }},
        {"two documents that give one name",
         [this] {
             // Both inputs have the base name "book". The short text goes to book.mp3 and the long
             // page to book (2).mp3, and the length comparison proves which text went into which
             // file.
             return QStringList{QStringLiteral("-o"), out,
                                makeDocument(QStringLiteral("a/book.djvu"), {kShort}),
                                makeDocument(QStringLiteral("b/book.djvu"), {longPage()})};
         },
         0, "book (2).mp3",
         [this](const Result& r) {
             const QString first = out + QStringLiteral("/book.mp3");
             const QString second = out + QStringLiteral("/book (2).mp3");
             EXPECT_EQ(r.out, first + u'\n' + second + u'\n');
             EXPECT_LT(test::DecodeMp3(first).seconds(), test::DecodeMp3(second).seconds());
         }},
        {"an indirect document with a FIFO for a page",
         [this] {
             const QString index = makeIndirect(QStringLiteral("fifo"), 3);
             const QString page2 = QFileInfo(index).path() + QStringLiteral("/p2.djvu");
             QFile::remove(page2);
             // A FIFO takes the place of page 2. Opening it for reading would block while it has
             // no writer, so the expected result is an MP3 of the other two pages plus an exit
             // code of 1.
             EXPECT_EQ(::mkfifo(page2.toUtf8().constData(), 0600), 0);
             return QStringList{QStringLiteral("-o"), out, index};
         },
         1, "index.mp3 (1 of 3 pages are missing)",
         [this](const Result& r) {
             EXPECT_EQ(r.out, out + QStringLiteral("/index.mp3\n"));
             EXPECT_GT(test::DecodeMp3(out + QStringLiteral("/index.mp3")).seconds(), 2.0);
         }},
        {"an indirect document with most page files missing",
         [this] {
             const QString index = makeIndirect(QStringLiteral("gone"), 4);
             // Only p3.djvu is left. The row still expects index.mp3 to be written, with the three
             // missing pages reported.
             for (const char* page : {"p1.djvu", "p2.djvu", "p4.djvu"}) {
                 QFile::remove(QFileInfo(index).path() + u'/' + QString::fromLatin1(page));
             }
             return QStringList{QStringLiteral("-o"), out, index};
         },
         1, "index.mp3 (3 of 4 pages are missing)",
         [this](const Result&) {
             EXPECT_EQ(outFiles(), QStringList{QStringLiteral("index.mp3")});
         }},
        {"a real book cut short: the extractor skips the lost pages without a word",
         [this] {
             const QString corpus = test::SharedCorpus();
             EXPECT_FALSE(corpus.isEmpty()) << "../shared/corpus is needed";
             QFile book(corpus + QStringLiteral("/djvulibre-book-en.djvu"));
             EXPECT_TRUE(book.open(QIODevice::ReadOnly));
             // Only the first 200000 bytes of the corpus book are kept, which leaves the file cut
             // off partway through.
             const QString cut = writeFile(QStringLiteral("in/cut.djvu"), book.read(200000));
             // Pages 24 and 25 are whole; 26 and 27 lie past the cut.
             return QStringList{QStringLiteral("-o"), out, QStringLiteral("--pages"),
                                QStringLiteral("24-27"), cut};
         },
         1, "cut.mp3 (2 of 4 pages could not be read)",
         [this](const Result& r) {
             EXPECT_EQ(r.out, out + QStringLiteral("/cut.mp3\n"));
             EXPECT_GT(test::DecodeMp3(out + QStringLiteral("/cut.mp3")).seconds(), 20.0);
         }},
        {"an indirect document with page files cut short and overwritten",
         [this] {
             const QString index = makeIndirect(QStringLiteral("damaged"), 4);
             const QString folder = QFileInfo(index).path();
             QFile cut(folder + QStringLiteral("/p2.djvu"));
             // Page 2 keeps a third of its bytes, and page 3 becomes 3000 'Z' bytes. Both count as
             // unreadable, so the count is 2 of 4, and pages 1 and 4 still give over four seconds
             // of audio.
             EXPECT_TRUE(cut.resize(cut.size() / 3));
             QFile junk(folder + QStringLiteral("/p3.djvu"));
             EXPECT_TRUE(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
             junk.write(QByteArray(3000, 'Z'));
             return QStringList{QStringLiteral("-o"), out, index};
         },
         1, "index.mp3 (2 of 4 pages could not be read)",
         [this](const Result& r) {
             EXPECT_EQ(r.out, out + QStringLiteral("/index.mp3\n"));
             EXPECT_GT(test::DecodeMp3(out + QStringLiteral("/index.mp3")).seconds(), 4.0);
         }},
        {"an extractor that makes no progress",
         [this] {
             // exec replaces the shell with sleep, so the process that stalls is the one the
             // program started.
             planTool(QStringLiteral("djvutxt"), "exec sleep 600\n");
             // The stall limit of 5 seconds ends the row well inside finish()'s 240-second wait
             // rather than after sleep's 600. "%20" is how QSettings' ini format writes a space
             // inside a key.
             writeFile(QStringLiteral("config/Brindlewood.ini"),
                       "[Pagevoice]\nTool%20Stall%20Seconds=5\n");
             return QStringList{QStringLiteral("-o"), out,
                                makeDocument(QStringLiteral("in/book.djvu"), {kShort})};
         },
         75, "book.djvu (djvutxt made no progress for 5 seconds and was ended)",
         [this](const Result&) { EXPECT_EQ(outFiles(), QStringList{}); }},
        {"pause counts far out of range in the store",
         [this] {
             // Huge and negative pause counts; the check shows they are held to a bounded pause.
             writeFile(QStringLiteral("config/Brindlewood.ini"),
                       "[Pagevoice]\nPeriod=100000000\nComma=-5\nSpace=100000000\n");
             return QStringList{QStringLiteral("-o"), out,
                                makeDocument(QStringLiteral("in/book.djvu"), {kShort})};
         },
         0, "",
         [this](const Result&) {
             // Three pauses a space at most: a few seconds, not hours.
             const double seconds = test::DecodeMp3(out + QStringLiteral("/book.mp3")).seconds();
             EXPECT_GT(seconds, 2.0);
             EXPECT_LT(seconds, 60.0);
         }},
        {"a settings file of random bytes",
         [this] {
             // The bytes come from a fixed formula, so the noise is the same on every run.
             QByteArray noise;
             for (int i = 0; i < 4096; ++i) {
                 noise.append(static_cast<char>((i * 7919 + 13) % 256));
             }
             writeFile(QStringLiteral("config/Brindlewood.ini"), noise);
             return QStringList{QStringLiteral("-o"), out,
                                makeDocument(QStringLiteral("in/book.djvu"), {kShort})};
         },
         0, "was damaged, so every setting starts from its default",
         [this](const Result& r) {
             // The damaged-settings warning must appear exactly once in standard error.
             EXPECT_EQ(r.err.count(QStringLiteral("damaged")), 1) << "one message, not one a key";
             EXPECT_FALSE(r.err.contains(QStringLiteral("Application Error")));
             EXPECT_TRUE(QFile::exists(out + QStringLiteral("/book.mp3")));
         }},
        {"a work folder left by a process that is gone",
         [this] {
             // Process numbers stop well below this one.
             makeFolder(QStringLiteral("tmp/pagevoice-%1/run-2147483-abcdef").arg(::getuid()));
             // The stale folder holds a 4096-byte file, so the run has to remove the folder
             // together with its contents to pass the temp check.
             writeFile(QStringLiteral("tmp/pagevoice-%1/run-2147483-abcdef/output001.wav")
                           .arg(::getuid()),
                       QByteArray(4096, 'x'));
             return QStringList{QStringLiteral("-o"), out,
                                makeDocument(QStringLiteral("in/book.djvu"), {kShort})};
         },
         0, "", [this](const Result&) { EXPECT_EQ(leftInTemp(), QStringList{}); }},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        // Output and tools folders are wiped and remade, and the settings file is removed, before
        // the row's own setUp runs.
        QDir(out).removeRecursively();
        QDir(tools).removeRecursively();
        makeFolder(QStringLiteral("out"));
        makeFolder(QStringLiteral("tools"));
        QFile::remove(iniFile());
        // setUp runs before the program starts, so everything it plants is in place for the run.
        const Result r = cli(f.setUp());
        EXPECT_EQ(r.code, f.code) << r.err.toStdString();
        // A told value of "" matches any standard error, so such rows rely on the exit code and
        // the check function.
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(f.told))) << r.err.toStdString();
        f.check(r);
        // Applies to every row, including those whose check already looks at temp.
        EXPECT_EQ(leftInTemp(), QStringList{}) << "the run's work folder is gone";
    }
}

// Exit codes 143 and 130 follow the shell convention of 128 plus the signal number: SIGTERM is 15
// and SIGINT is 2.
TEST_F(FaultTest, SigtermOrCtrlCEndsTheToolsAndLeavesNothingBehind) {
    const QString page = longPage();
    const QString document = makeDocument(QStringLiteral("in/long.djvu"), {page, page, page});
    const std::pair<int, int> stops[] = {{SIGTERM, 143}, {SIGINT, 130}};
    for (const auto& [signal, code] : stops) {
        SCOPED_TRACE(signal);
        QProcess p;
        start(p, {QStringLiteral("-o"), out, document});
        // Once the first piece is being spoken.
        const QString speaking = QStringLiteral("speaker-%1-0.pcm").arg(p.processId());
        // Polls up to 6000 times at 10 ms, about a minute. waitForFinished(10) works as the sleep
        // and returns early if the program has already ended.
        for (int i = 0; i < 6000 && workFile(speaking).isEmpty(); ++i) {
            p.waitForFinished(10);
        }
        ASSERT_FALSE(workFile(speaking).isEmpty());
        ::kill(static_cast<pid_t>(p.processId()), signal);
        const Result r = finish(p);
        EXPECT_EQ(r.code, code) << r.err.toStdString();
        // No path is printed, because no result may be made once the run is stopped.
        EXPECT_EQ(r.out, QString());
        EXPECT_EQ(outFiles(), QStringList{});
        EXPECT_EQ(leftInTemp(), QStringList{});
    }
}

// SIGKILL leaves no chance to clean up: the tools still end with the program, and what it left
// beside a result is removed by the next run into that folder.
TEST_F(FaultTest, AKilledRunsToolsEndWithItAndItsLeftoversGoAtTheNextRun) {
    const QString marker = path(QStringLiteral("tool-pid"));
    // The planted djvutxt writes its own pid ($$) to the marker before exec, so the pid read back
    // is the pid of the sleeping process.
    planTool(QStringLiteral("djvutxt"), "echo $$ > '" + marker.toUtf8() + "'\nexec sleep 600\n");
    const QString document = makeDocument(QStringLiteral("in/book.djvu"), {kShort});
    QProcess p;
    start(p, {QStringLiteral("-o"), out, document});
    for (int i = 0; i < 6000 && !QFile::exists(marker); ++i) {
        p.waitForFinished(10);
    }
    ASSERT_TRUE(QFile::exists(marker));
    // Zero or junk in the marker file makes toInt give 0, which the next assertion catches.
    const pid_t tool = static_cast<pid_t>(readFile(QStringLiteral("tool-pid")).trimmed().toInt());
    ASSERT_GT(tool, 0);
    const qint64 killed = p.processId();
    ::kill(static_cast<pid_t>(killed), SIGKILL);
    // SIGKILL cannot be caught, so the program gets no chance to end its tools itself.
    p.waitForFinished(10000);
    bool ended = false;
    // kill with signal 0 sends nothing and fails once the pid no longer exists. The loop polls for
    // about five seconds.
    for (int i = 0; i < 500 && !ended; ++i) {
        ended = ::kill(tool, 0) != 0;
        QThread::msleep(10);
    }
    EXPECT_TRUE(ended) << "the extractor outlived the program";

    // A half-written result of the killed run, as a kill during the final write leaves it.
    QFile::remove(tools + QStringLiteral("/djvutxt"));
    // The replace assumes the stem holds the calling process's pid between dashes. Putting the
    // killed child's pid there gives a name the killed run would have used, e.g. "-1234-" becomes
    // "-5678-".
    QByteArray stem = ReplacingFile::TemporaryStem(out + QStringLiteral("/book.mp3"));
    stem.replace('-' + QByteArray::number(::getpid()) + '-',
                 '-' + QByteArray::number(killed) + '-');
    const QString leftover = QFile::decodeName(stem + "Ab12Cd");
    {
        QFile f(leftover);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2000, 'x'));
    }
    // The next run into the same folder must remove the leftover and still write book.mp3 under
    // its plain name.
    const Result next = cli({QStringLiteral("-o"), out, document});
    ASSERT_EQ(next.code, 0) << next.err.toStdString();
    EXPECT_FALSE(QFile::exists(leftover));
    EXPECT_EQ(outFiles(), QStringList{QStringLiteral("book.mp3")});
}

// Measures a.mp3 made alone first. Two runs at once must then each give that same length within
// 0.1 second, so neither run took the other's work.
TEST_F(FaultTest, TwoConversionsAtOnceEachMakeTheirOwnWholeResult) {
    const QString page = longPage();
    const QString a = makeDocument(QStringLiteral("in/a.djvu"), {page, page});
    const QString b = makeDocument(QStringLiteral("in/b.djvu"), {kShort});
    const QString outA = makeFolder(QStringLiteral("outA"));
    const QString outB = makeFolder(QStringLiteral("outB"));
    const Result alone = cli({QStringLiteral("-o"), outA, a});
    ASSERT_EQ(alone.code, 0) << alone.err.toStdString();
    const double aloneSeconds = test::DecodeMp3(outA + QStringLiteral("/a.mp3")).seconds();
    QFile::remove(outA + QStringLiteral("/a.mp3"));

    QProcess first;
    QProcess second;
    start(first, {QStringLiteral("-o"), outA, a});
    // The second run takes b before a, so its conversion of a overlaps with the first run's.
    start(second, {QStringLiteral("-o"), outB, b, a});
    const Result r1 = finish(first);
    const Result r2 = finish(second);
    EXPECT_EQ(r1.code, 0) << r1.err.toStdString();
    EXPECT_EQ(r2.code, 0) << r2.err.toStdString();
    EXPECT_NEAR(test::DecodeMp3(outA + QStringLiteral("/a.mp3")).seconds(), aloneSeconds, 0.1);
    EXPECT_NEAR(test::DecodeMp3(outB + QStringLiteral("/a.mp3")).seconds(), aloneSeconds, 0.1);
    EXPECT_GT(test::DecodeMp3(outB + QStringLiteral("/b.mp3")).seconds(), 1.0);
    EXPECT_EQ(leftInTemp(), QStringList{});
}

// A disk too small for the work: the output folder or the working folder on a small tmpfs.
TEST_F(FaultTest, AFullDiskGivesNoResultAndSaysWhy) {
    const QString small = makeFolder(QStringLiteral("small"));
    // Mounting needs root; without it the test is skipped, not failed.
    if (::mount("tmpfs", small.toUtf8().constData(), "tmpfs", 0, "size=16k") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): " << std::strerror(errno);
    }
    // The destructor detaches the mount on every way out of the test, including a failed ASSERT.
    // MNT_DETACH unmounts lazily, so it works even while the mount is busy.
    struct Unmount {
        QByteArray where;
        ~Unmount() { ::umount2(where.constData(), MNT_DETACH); }
    } unmount{small.toUtf8()};
    const QString page = longPage();
    const QString document = makeDocument(QStringLiteral("in/long.djvu"), {page, page});
    // The output folder is full.
    const Result full = cli({QStringLiteral("-o"), small, document});
    // 75 marks a failure worth retrying, unlike the 1 used for damaged documents.
    EXPECT_EQ(full.code, 75) << "a full disk may pass: a retry is worth it";
    EXPECT_TRUE(full.err.contains(QStringLiteral("No space left on device")))
        << full.err.toStdString();
    EXPECT_EQ(QDir(small).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{});
    EXPECT_EQ(full.out, QString());

    // The working folder is full.
    extraEnv.insert(QStringLiteral("TEMP"), small);
    const Result work = cli({QStringLiteral("-o"), out, document});
    EXPECT_EQ(work.code, 75);
    EXPECT_TRUE(work.err.contains(QStringLiteral("No space left on device")))
        << work.err.toStdString();
    EXPECT_EQ(outFiles(), QStringList{});
    // Passes too if the per-user folder was never made, because entryList on a missing folder
    // returns an empty list.
    EXPECT_EQ(QDir(small + QStringLiteral("/pagevoice-%1").arg(::getuid()))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{});
}

}  // namespace
}  // namespace pv
