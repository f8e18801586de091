// The command line as a library operator runs it: several processes at once on one library, one
// temporary folder and one output folder; damaged books and names; --skip-done over earlier
// results. Every run owns its files, claims its result name atomically, and never calls a wrong
// result a success; its exit code tells a broken book (1) from a failure a retry may pass (75).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "support/audio.h"
#include "support/scratch.h"

namespace pv {
namespace {

// Fixture for running the built pagevoice-cli as a child process, collecting its exit code and
// output, and reading back the JSON-lines report it writes.
class ManyRunsTest : public test::ScratchTest {
  protected:
    // A code of -1 means the process did not end with a normal exit, for example when a signal
    // ended it, so it can never match an expected exit code.
    struct Result {
        int code = -1;
        QString out, err;
    };

    // The process is started but not waited on, so a caller can start several at once and finish
    // them later; the returned pointer owns it.
    std::unique_ptr<QProcess> startCli(const QStringList& args) const {
        auto p = std::make_unique<QProcess>();
        p->start(test::BuildDir() + QStringLiteral("/pagevoice-cli"), args);
        return p;
    }
    // Waits up to 240 seconds; a timeout fails the expectation, but whatever output the process
    // has produced is still returned.
    static Result finish(QProcess& p) {
        EXPECT_TRUE(p.waitForFinished(240000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    // The temporary process lives until the end of this full expression, so it is destroyed only
    // after finish has read its output.
    Result cli(const QStringList& args) const { return finish(*startCli(args)); }

    // Every non-empty line counts as a record, so the newline after the last record adds nothing.
    // A line that fails to parse is reported, and still appended as an empty object.
    QList<QJsonObject> records(const QString& report) const {
        QList<QJsonObject> lines;
        for (const QByteArray& line : readFile(report).split('\n')) {
            if (!line.isEmpty()) {
                QJsonParseError error{};
                lines.append(QJsonDocument::fromJson(line, &error).object());
                EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
            }
        }
        return lines;
    }
    // A real book cut short: with --pages 24-27, two pages are whole and two lie past the cut.
    QString cutBook(const QString& relative) const {
        // The cut is by byte count: the first 200000 bytes are kept, and pages whose data lies
        // past that point cannot be read.
        const QString corpus = test::SharedCorpus();
        EXPECT_FALSE(corpus.isEmpty()) << "../shared/corpus is needed";
        QFile book(corpus + QStringLiteral("/djvulibre-book-en.djvu"));
        EXPECT_TRUE(book.open(QIODevice::ReadOnly));
        return writeFile(relative, book.read(200000));
    }
};

// Four shares of one library started at once, all with the one temporary folder, as the GNU
// parallel and Slurm recipes run them on one node: the indirect book is made from its index
// alone, never from its page files, every book exactly once, and every share says it succeeded.
TEST_F(ManyRunsTest, SharesAtOnceWithOneTemporaryFolderMakeEachBookOnceAndNoPageFile) {
    // The indirect book's page files sit beside its index in the library, so a share that took
    // them for books would make extra files that the wanted list does not have.
    copyOfCorpusFolder(QStringLiteral("DjVu3Spec_indirect"), QStringLiteral("lib/indirect"));
    makeDocument(QStringLiteral("lib/a/book.djvu"), {QStringLiteral("The first book is short.")});
    makeDocument(QStringLiteral("lib/b/book.djvu"), {QStringLiteral("The second is short too.")});
    const QStringList wanted{"a/book.mp3", "b/book.mp3", "indirect/index.mp3"};
    // Each round writes to a fresh output folder and its own reports, so the second round races
    // again from the start while sharing the temporary folder the first round used.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const QString out = path(QStringLiteral("audio%1").arg(round));
        std::vector<std::unique_ptr<QProcess>> runs;
        // Four shares for three books: at least one share gets no book, and the check below still
        // expects a report from it.
        for (int k = 1; k <= 4; ++k) {
            runs.push_back(
                startCli({QStringLiteral("-q"), QStringLiteral("-r"), path(QStringLiteral("lib")),
                          QStringLiteral("-o"), out, QStringLiteral("--pages"), QStringLiteral("1"),
                          QStringLiteral("--shard"), QStringLiteral("%1/4").arg(k),
                          QStringLiteral("--report"),
                          path(QStringLiteral("report%1-%2.jsonl").arg(round).arg(k))}));
        }
        // All four runs are started before any is waited on, so they really run at the same time.
        for (auto& run : runs) {
            const Result r = finish(*run);
            EXPECT_EQ(r.code, 0) << r.err.toStdString();
        }
        EXPECT_EQ(test::FilesBelow(out), wanted);
        // The count is over all four reports, so exactly 3 means no book was reported twice and
        // none was missed.
        int recorded = 0;
        for (int k = 1; k <= 4; ++k) {
            const QString report = path(QStringLiteral("report%1-%2.jsonl").arg(round).arg(k));
            EXPECT_TRUE(QFileInfo::exists(report)) << "a share with nothing to do still reports";
            for (const QJsonObject& record : records(report)) {
                ++recorded;
                EXPECT_EQ(record.value(QStringLiteral("state")).toString(), "made");
                EXPECT_EQ(record.value(QStringLiteral("shard")).toString(),
                          QStringLiteral("%1/4").arg(k));
                EXPECT_FALSE(record.value(QStringLiteral("host")).toString().isEmpty());
                EXPECT_TRUE(
                    QDir::isAbsolutePath(record.value(QStringLiteral("result")).toString()));
                // One page read, because every share runs with --pages 1.
                EXPECT_EQ(record.value(QStringLiteral("pages_read")).toInt(), 1);
                EXPECT_TRUE(record.value(QStringLiteral("started")).toString().endsWith(u'Z'));
                EXPECT_TRUE(record.value(QStringLiteral("ended")).toString().endsWith(u'Z'));
            }
        }
        EXPECT_EQ(recorded, 3);
    }
    // The temporary folder is shared by all eight runs of both rounds, so it must be empty only
    // once they have all ended.
    EXPECT_EQ(QDir(tempFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{})
        << "every run took its files with it";
}

// Two joined runs at once into one folder where a file of someone else's holds the name: each
// audiobook ends up whole under a name of its own, and the other file is kept.
TEST_F(ManyRunsTest, TwoJoinedRunsAtOnceKeepBothAudiobooks) {
    const QString one = makeDocument(QStringLiteral("in/one.djvu"),
                                     {QStringLiteral("The first of two books is short.")});
    const QString two = makeDocument(QStringLiteral("in/two.djvu"),
                                     {QStringLiteral("The second book is short as well.")});
    const QString out = makeFolder(QStringLiteral("out"));
    // Both runs want the name Joined.mp3, but it is already taken by a file that is not theirs. So
    // each run needs a name of its own, and the folder ends with three files.
    writeFile(QStringLiteral("out/Joined.mp3"), "someone else's file");
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < 2; ++i) {
        runs.push_back(startCli({QStringLiteral("-q"), QStringLiteral("--joined"),
                                 QStringLiteral("-o"), out, one, two}));
    }
    QStringList printed;
    for (auto& run : runs) {
        const Result r = finish(*run);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        // The test treats each run's trimmed standard output as the path of its result.
        printed.append(r.out.trimmed());
    }
    EXPECT_NE(printed[0], printed[1]) << "each run names its own result";
    for (const QString& result : printed) {
        // Over 2 seconds, which shows that each result holds both books joined together.
        EXPECT_GT(test::DecodeMp3(result).seconds(), 2.0) << result.toStdString();
    }
    EXPECT_EQ(readFile(QStringLiteral("out/Joined.mp3")), "someone else's file");
    EXPECT_EQ(test::FilesBelow(out).size(), 3);
}

// One run each: what is named, what the user is told, the exit code, and the report's record.
TEST_F(ManyRunsTest, EachWrongResultIsToldAndNeverASuccess) {
    const QString out = makeFolder(QStringLiteral("out"));
    const QString report = path(QStringLiteral("report.jsonl"));
    // Lists only the .djvu files directly in the folder, not in subfolders, sorted so the list
    // file's order is fixed.
    const auto pagesOf = [](const QString& folder) {
        QStringList found;
        QDirIterator it(folder, {QStringLiteral("*.djvu")}, QDir::Files);
        while (it.hasNext()) {
            found.append(it.next());
        }
        found.sort();
        return found;
    };
    // The cases run in order against one output folder, so each made list builds on the one
    // before. For example, index.mp3 from the first case is still there in every later case.
    const struct {
        const char* name;
        std::function<QStringList()> setUp;  // the arguments besides -o and --report
        int code;
        // QString::contains of an empty string is true, so "" passes whatever is written to
        // standard error.
        const char* told;     // a part of standard error; "" for nothing in particular
        QStringList made;     // in the output folder, afterwards
        const char* state;    // of the last record; "" for none
        const char* failure;  // of that record
    } cases[] = {
        {"a list of every .djvu file, page files of an indirect book among them",
         [&] {
             const QString book =
                 copyOfCorpusFolder(QStringLiteral("DjVu3Spec_indirect"), QStringLiteral("listed"));
             // The list holds the index and every page file, and only index.mp3 may be made from
             // it.
             writeFile(QStringLiteral("list.txt"), pagesOf(book).join(u'\n').toUtf8() + '\n');
             return QStringList{QStringLiteral("--pages"), QStringLiteral("1"),
                                QStringLiteral("--files-from"), path(QStringLiteral("list.txt"))};
         },
         0,
         "",
         {"index.mp3"},
         "made",
         ""},
        {"a page file of an indirect book alone",
         [&] {
             const QString book =
                 copyOfCorpusFolder(QStringLiteral("DjVu3Spec_indirect"), QStringLiteral("alone"));
             // A page file given on its own makes nothing new, and the error names the document it
             // belongs to.
             return QStringList{book + QStringLiteral("/p0002.djvu")};
         },
         1,
         "p0002.djvu (it is a page of the document ",
         {"index.mp3"},
         "",
         ""},
        {"a book with pages that cannot be read, made",
         [&] {
             // With --pages 24-27, two of the four pages lie past the cut. The book is still made,
             // but the exit code is 1 and the failure is permanent.
             return QStringList{QStringLiteral("--pages"), QStringLiteral("24-27"),
                                cutBook(QStringLiteral("in/cut.djvu"))};
         },
         1,
         "cut.mp3 (2 of 4 pages could not be read)",
         {"cut.mp3", "index.mp3"},
         "made",
         "permanent"},
        {"the same book again with --skip-done: incomplete, neither skipped nor made again",
         [&] {
             // With --skip-done, an incomplete earlier result is neither skipped as done nor
             // overwritten. The loop checks this by comparing the bytes of cut.mp3 before and
             // after.
             return QStringList{QStringLiteral("--skip-done"), QStringLiteral("--pages"),
                                QStringLiteral("24-27"), path(QStringLiteral("in/cut.djvu"))};
         },
         1,
         "cut.mp3 (2 of 4 pages could not be read)",
         {"cut.mp3", "index.mp3"},
         "incomplete",
         "permanent"},
        {"its text printed",
         [&] {
             // Printing text makes no file, and this case expects no record to be checked.
             return QStringList{QStringLiteral("--print-text"), QStringLiteral("--pages"),
                                QStringLiteral("24-27"), path(QStringLiteral("in/cut.djvu"))};
         },
         1,
         "cut.djvu (2 of 4 pages could not be read)",
         {"cut.mp3", "index.mp3"},
         "",
         ""},
        {"a library with a book whose name is not UTF-8",
         [&] {
             makeDocument(QStringLiteral("named/good.djvu"), {QStringLiteral("A fine name.")});
             // The path is built as raw bytes and written with fopen, because a name that is not
             // valid UTF-8 cannot be carried through a QString. The expected message shows the
             // byte escaped as \xe9.
             const QByteArray odd =
                 QFile::encodeName(path(QStringLiteral("named/"))) + "caf\xe9.djvu";
             QFile source(path(QStringLiteral("named/good.djvu")));
             EXPECT_TRUE(source.open(QIODevice::ReadOnly));
             const QByteArray bytes = source.readAll();
             FILE* f = std::fopen(odd.constData(), "wb");
             EXPECT_NE(f, nullptr);
             std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), f);
             std::fclose(f);
             return QStringList{QStringLiteral("-r"), path(QStringLiteral("named"))};
         },
         1,
         "caf\\xe9.djvu (its name is not valid UTF-8)",
         {"cut.mp3", "good.mp3", "index.mp3"},
         "made",
         ""},
        {"a file of random bytes with a DjVu name",
         [&] {
             // 5000 bytes that are all the letter Q, which cannot be read as a DjVu file.
             return QStringList{writeFile(QStringLiteral("in/noise.djvu"), QByteArray(5000, 'Q'))};
         },
         1,
         "noise.djvu",
         {"cut.mp3", "good.mp3", "index.mp3"},
         "failed",
         "permanent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the report first means the records checked are those of this case's run alone.
        QFile::remove(report);
        QStringList args = c.setUp();
        // Read before the run so that the incomplete case can compare cut.mp3 with what was there.
        const QByteArray before = readFile(QStringLiteral("out/cut.mp3"));
        args << QStringLiteral("-o") << out << QStringLiteral("--report") << report;
        const Result r = cli(args);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.told))) << r.err.toStdString();
        EXPECT_EQ(test::FilesBelow(out), c.made);
        if (QByteArray(c.state) == "incomplete") {
            EXPECT_EQ(readFile(QStringLiteral("out/cut.mp3")), before) << "left as it was";
            EXPECT_FALSE(r.err.contains(QStringLiteral("already made"))) << r.err.toStdString();
        }
        const QList<QJsonObject> lines = records(report);
        // Records are parsed even when no state is expected, so a malformed line still fails the
        // test.
        if (*c.state == '\0') {
            continue;
        }
        ASSERT_FALSE(lines.isEmpty());
        // Last record, because a library run writes one for each book it meets.
        const QJsonObject record = lines.last();
        EXPECT_EQ(record.value(QStringLiteral("state")).toString(), QString::fromUtf8(c.state));
        EXPECT_EQ(record.value(QStringLiteral("failure")).toString(), QString::fromUtf8(c.failure));
        // A failed record is not required to name an absolute result.
        if (QByteArray(c.state) != "failed") {
            EXPECT_TRUE(QDir::isAbsolutePath(record.value(QStringLiteral("result")).toString()));
        }
        if (QByteArray(c.name).startsWith("a library")) {
            EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [](const QJsonObject& line) {
                return line.value(QStringLiteral("source"))
                           .toString()
                           .endsWith(QStringLiteral("caf\\xe9.djvu")) &&
                       line.value(QStringLiteral("state")).toString() == u"failed";
            })) << "the left-out name has a record of its own";
        }
        // Only the case named "a book with pages…" starts with "a book", and it expects 4 pages
        // asked for with 2 of them read.
        if (QByteArray(c.state) != "failed" && QByteArray(c.name).startsWith("a book")) {
            EXPECT_EQ(record.value(QStringLiteral("pages")).toInt(), 4);
            EXPECT_EQ(record.value(QStringLiteral("pages_read")).toInt(), 2);
        }
    }
}

// A cache that cannot be written is said once: the book is still made, but nothing is kept.
TEST_F(ManyRunsTest, ACacheThatCannotBeWrittenIsSaidOnce) {
    const QString book = makeDocument(QStringLiteral("in/book.djvu"),
                                      {QStringLiteral("A short book about the sea.")});
    writeFile(QStringLiteral("not-a-folder"), "x");
    // The cache home lies under a regular file, so its folders cannot be created. The child
    // process inherits this environment variable.
    qputenv("XDG_CACHE_HOME", path(QStringLiteral("not-a-folder/cache")).toUtf8());
    const Result r = cli({QStringLiteral("-o"), makeFolder(QStringLiteral("out")), book});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // Exactly once, however many times the run tries to write to the cache.
    EXPECT_EQ(r.err.count(QStringLiteral("cannot be written")), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("cannot go on where it stopped")));
    EXPECT_GT(test::DecodeMp3(path(QStringLiteral("out/book.mp3"))).seconds(), 1.0);
}

}  // namespace
}  // namespace pv
