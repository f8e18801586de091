// Which earlier file a result may replace, and when --skip-done may leave one alone: a result is
// known by its document's content, never by a name, size or time.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "audio/audio_tags.h"
#include "conversion/conversion_run.h"
#include "session/session.h"
#include "session/start_up.h"
#include "support/audio.h"
#include "support/scripted_host.h"
#include "support/session_test.h"

namespace pv {
namespace {

// kLamp and kBread differ in content, so two documents both named book.djvu but holding one each
// count as different documents; kLamp's single "lamp" is also the word sameSizeTexts swaps.
const QString kLamp =
    QStringLiteral("The keeper climbed the stairs.\nShe lit the lamp and watched the sea.\n");
const QString kBread = QStringLiteral("Flour, water and salt.\nBake it for forty minutes.\n");

// One run into a folder that earlier runs or other files have filled.
struct Case {
    // Streamed after each failed expectation so a failure names its case.
    const char* what;
    // Earlier runs and files; gives the documents of the run under test.
    std::function<QStringList()> before;
    // joined picks AllInOne instead of EachDocument, and skip turns on skip-finished, for the run
    // under test only; the convert calls inside before pass their own flags, which default to
    // false.
    bool joined, skip;
    // Each name is turned into a full path with outFile and compared, in order, with the run's own
    // lists; an empty list expects nothing of that kind.
    QStringList produced, alreadyDone;  // names in the out folder
    // Runs last, after the name and byte checks, for a case that needs more than names; the
    // default does nothing.
    std::function<void()> check = [] {};
};

// One session is started once per test and shared by all its cases, so every per-run choice is set
// again by convert and the page range is reset by beginCase.
class ResultIdentityTest : public test::SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        session = newSession(host);
        // A failed start-up stops the test before any case runs.
        ASSERT_TRUE(StartUp(*session));
    }

    // The documents and out folder of one case live under a folder of its own.
    void beginCase(int number) {
        // The trailing slash lets every path of the case be caseRoot plus a relative name; the
        // third case, for instance, works under case3/ and writes to case3/out.
        caseRoot = QStringLiteral("case%1/").arg(number);
        out = makeFolder(caseRoot + QStringLiteral("out"));
        // Two skip-done cases read only page 3 of a book; the reset keeps one case's page range
        // from reaching the next.
        session->pages = PageRanges();
    }
    QString document(const QString& relative, const QString& text) const {
        // Makes a one-page document holding text and returns its path; the relative name lets
        // cases place books of the same file name in different folders, such as a/book.djvu and
        // b/book.djvu.
        return makeDocument(caseRoot + relative, {text});
    }
    QString outFile(const QString& name) const { return out + u'/' + name; }
    // Called both for the earlier runs inside before and for the run under test, so it sets every
    // choice again each time rather than relying on the last call's.
    RunOutcome convert(const QStringList& documents, bool joined = false, bool skip = false) {
        // The list is replaced, not added to, so documents of an earlier call are not read again.
        session->documents.clear();
        for (const QString& d : documents) {
            session->documents.add(d);
        }
        session->output.click(joined ? OutputOptions::AllInOne : OutputOptions::EachDocument);
        session->output.setOutputFolder(out);
        session->text.setSkipFinished(skip);
        // After the run under test, host.messages holds only that run's messages, and runCases
        // reads its first one.
        host.messages.clear();
        return session->newConversionRun().start();
    }
    // Maps each file name in the out folder, hidden ones too, to its bytes; a snapshot taken
    // before and after the run shows which files the run touched.
    QHash<QString, QByteArray> outFiles() const {
        QHash<QString, QByteArray> files;
        for (const QString& name : QDir(out).entryList(QDir::Files | QDir::Hidden)) {
            files.insert(name, readFile(caseRoot + QStringLiteral("out/") + name));
        }
        return files;
    }
    // The czech_indirect book from the corpus, copied so that its page files may be changed.
    QString indirectCopy() const {
        // The copy sits under the case's own folder, so flipping a byte of a page file never
        // reaches the corpus or another case.
        return copyOfCorpusFolder(QStringLiteral("czech_indirect"),
                                  caseRoot + QStringLiteral("czech")) +
               QStringLiteral("/index.djvu");
    }

    // Runs each case in a folder of its own; every file in the out folder that the run did not
    // make is checked to be as it was.
    void runCases(const std::vector<Case>& cases) {
        // Pre-incremented, so the first case works in case1/.
        int number = 0;
        for (const Case& c : cases) {
            beginCase(++number);
            // before runs first and makes every earlier result and foreign file, so the snapshot
            // just below holds exactly what the run under test must leave alone.
            const QStringList documents = c.before();
            const QHash<QString, QByteArray> before = outFiles();
            const RunOutcome r = convert(documents, c.joined, c.skip);
            // The corpus book lacks most page files: its result is made, but incomplete.
            EXPECT_TRUE(r.ran && r.notProduced.isEmpty())
                << c.what << ": " << r.notProduced.join('\n').toStdString();
            QStringList produced, alreadyDone;
            for (const QString& name : c.produced) {
                produced << outFile(name);
                // value(0) gives an empty string when there is no message, so a missing message
                // fails the check instead of reading out of range.
                EXPECT_TRUE(
                    host.messages.value(0).contains(outFile(name) + QString::fromUtf8(" — ")))
                    << c.what << ": the final message names it\n"
                    << host.messages.value(0).toStdString();
                // More than half a second of decoded audio shows that the name holds a real
                // result, not a foreign or empty file kept at that name.
                EXPECT_GT(test::DecodeMp3(outFile(name)).seconds(), 0.5) << c.what;
            }
            for (const QString& name : c.alreadyDone) {
                alreadyDone << outFile(name);
            }
            EXPECT_EQ(r.produced, produced) << c.what;
            EXPECT_EQ(r.alreadyDone, alreadyDone) << c.what;
            const QHash<QString, QByteArray> after = outFiles();
            // Only files that existed before the run are compared; a listed result may be
            // rewritten, while any other file must keep its bytes, and one that vanished reads as
            // empty and fails.
            for (auto it = before.cbegin(); it != before.cend(); ++it) {
                if (!c.produced.contains(it.key())) {
                    EXPECT_EQ(after.value(it.key()), it.value())
                        << c.what << ": " << it.key().toStdString() << " was kept as it was";
                }
            }
            // The extra check runs once the name and byte checks have passed or failed.
            c.check();
        }
    }

    test::ScriptedHost host;
    std::unique_ptr<Session> session;
    // Cases capture the fixture by reference, so their lambdas read caseRoot when called, after
    // beginCase has set it, not when the case list is built.
    QString caseRoot;
    QString out;
};

// Two texts whose documents have the same size: kLamp and a one-word change of it.
std::pair<QString, QString> sameSizeTexts(const std::function<qint64(const QString&)>& sizeOf) {
    // sizeOf writes a document of the given text and returns its size; every candidate word has
    // four letters like "lamp", yet the document size can still differ, so each one is measured.
    const qint64 size = sizeOf(kLamp);
    for (const char* word : {"lace", "lamb", "lame", "lane", "lark", "last", "late", "lawn"}) {
        const QString other = QString(kLamp).replace(QStringLiteral("lamp"), QLatin1String(word));
        if (sizeOf(other) == size) {
            return {kLamp, other};
        }
    }
    // An empty pair means no word matched; the caller's check on second reports it.
    return {};
}

TEST_F(ResultIdentityTest, AResultReplacesOnlyItsOwnEarlierResult) {
    runCases({
        {"another folder's book of the same name, in a later run",
         [&] {
             // a/book.djvu holds book.mp3 from the earlier run; b/book.djvu has other content, so
             // it must go to book (2).mp3 and leave book.mp3 as it was.
             convert({document("a/book.djvu", kLamp)});
             return QStringList{document("b/book.djvu", kBread)};
         },
         false,
         false,
         {"book (2).mp3"},
         {}},
        {"the same document again",
         [&] {
             convert({document("a/book.djvu", kLamp)});
             // The very file that made book.mp3 is listed again, so its own result is replaced
             // under the same name.
             return QStringList{path(caseRoot + "a/book.djvu")};
         },
         false,
         false,
         {"book.mp3"},
         {}},
        {"the same document, moved to another folder",
         [&] {
             const QString a = document("a/book.djvu", kLamp);
             convert({a});
             makeFolder(caseRoot + "moved");
             // Copied and then removed: only the folder changes, the content does not, so book.mp3
             // is still this document's result and is replaced.
             QFile::copy(a, path(caseRoot + "moved/book.djvu"));
             QFile::remove(a);
             return QStringList{path(caseRoot + "moved/book.djvu")};
         },
         false,
         false,
         {"book.mp3"},
         {},
         [&] {
             QFile mp3(outFile("book.mp3"));
             ASSERT_TRUE(mp3.open(QIODevice::ReadOnly));
             const QByteArray bytes = mp3.readAll();
             // The bytes must hold neither the old folder nor the new one, since both lie under
             // caseRoot.
             EXPECT_FALSE(test::HoldsText(bytes, path(caseRoot)))
                 << "no folder of the maker's is written into the file";
         }},
        {"a file that is not ours at the name",
         [&] {
             // A file no run made sits at book.mp3, so it is kept and the result takes the first
             // free number.
             writeFile(caseRoot + "out/book.mp3", "a file of someone else's");
             return QStringList{document("a/book.djvu", kLamp)};
         },
         false,
         false,
         {"book (2).mp3"},
         {}},
        {"a link to our own result at the name",
         [&] {
             const QString a = document("a/book.djvu", kLamp);
             convert({a});
             QFile::rename(outFile("book.mp3"), outFile("mine.mp3"));
             // book.mp3 becomes a link to mine.mp3, the earlier result; the run must not write
             // through the link, so it takes book (2).mp3, and mine.mp3, not being a listed
             // result, must keep its bytes.
             QFile::link(outFile("mine.mp3"), outFile("book.mp3"));
             return QStringList{a};
         },
         false,
         false,
         {"book (2).mp3"},
         {},
         [&] { EXPECT_TRUE(QFileInfo(outFile("book.mp3")).isSymLink()) << "kept"; }},
        {"another book's MP3 and then a foreign file: the next free number",
         [&] {
             convert({document("a/book.djvu", kLamp)});
             // With book.mp3 another book's result and book (2).mp3 foreign, the next free name is
             // book (3).mp3.
             writeFile(caseRoot + "out/book (2).mp3", "not ours");
             return QStringList{document("b/book.djvu", kBread)};
         },
         false,
         false,
         {"book (3).mp3"},
         {}},
        {"its own earlier result past a number removed since",
         [&] {
             convert({document("a/book.djvu", kLamp)});
             convert({document("x/book.djvu", QStringLiteral("Something else.\n"))});
             const QString b = document("b/book.djvu", kBread);
             convert({b});
             // a holds book.mp3, x book (2).mp3 and b book (3).mp3; once (2) is removed, b must
             // still replace book (3).mp3 rather than move into the freed number.
             QFile::remove(outFile("book (2).mp3"));
             return QStringList{b};
         },
         false,
         false,
         {"book (3).mp3"},
         {}},
        {"joined again with another list",
         [&] {
             const QString a = document("a.djvu", kLamp);
             convert({a, document("b.djvu", kBread)}, true);
             // Joined.mp3 belongs to the list a, b; the list a, c is different content, so it gets
             // Joined (2).mp3.
             return QStringList{a, document("c.djvu", QStringLiteral("Something else.\n"))};
         },
         true,
         false,
         {"Joined (2).mp3"},
         {}},
        {"joined again with the same list",
         [&] {
             const QStringList both{document("a.djvu", kLamp), document("b.djvu", kBread)};
             convert(both, true);
             // The same two documents again, so Joined.mp3 is this list's own result and is
             // replaced.
             return both;
         },
         true,
         false,
         {"Joined.mp3"},
         {}},
    });
}

TEST_F(ResultIdentityTest, SkipDoneLooksAtTheContentAndAtTheResultsOwnName) {
    runCases({
        {"skip-done, unchanged",
         [&] {
             // Converted once with skip off; the run under test with skip on finds book.mp3
             // unchanged and lists it as already done.
             const QString a = document("a/book.djvu", kLamp);
             convert({a});
             return QStringList{a};
         },
         false,
         true,
         {},
         {"book.mp3"}},
        {"skip-done, its own result named book (2).mp3",
         [&] {
             convert({document("a/book.djvu", kLamp)});
             const QString b = document("b/book.djvu", kBread);
             // a takes book.mp3, so b's own result is book (2).mp3; skip-done must find it under
             // that numbered name.
             convert({b});
             return QStringList{b};
         },
         false,
         true,
         {},
         {"book (2).mp3"}},
        {"skip-done, another document of the same name, size and time",
         [&] {
             // Only the path so far; the file is written once the two texts are known.
             const QString a = path(caseRoot + "a/book.djvu");
             const auto [first, second] = sameSizeTexts([&](const QString& text) {
                 return QFileInfo(document("probe/book.djvu", text)).size();
             });
             EXPECT_FALSE(second.isEmpty()) << "no text of the same size";
             document("a/book.djvu", first);
             document("other/book.djvu", second);
             // The first text is converted with skip off, giving book.mp3.
             convert({a});
             const QDateTime time = QFileInfo(a).lastModified();
             QFile::remove(a);
             // a is replaced by the second text with the same name and size and, just below, the
             // same modification time; only the content differs, so skip-done must not count it as
             // done and writes book (2).mp3.
             QFile::copy(path(caseRoot + "other/book.djvu"), a);
             QFile f(a);
             // setFileTime needs the file open, hence the read-write open with nothing written.
             f.open(QIODevice::ReadWrite);
             f.setFileTime(time, QFileDevice::FileModificationTime);
             // The probe holds the last text measured, whose size equals the first text's.
             EXPECT_EQ(QFileInfo(a).size(), QFileInfo(path(caseRoot + "probe/book.djvu")).size());
             return QStringList{a};
         },
         false,
         true,
         {"book (2).mp3"},
         {}},
        {"skip-done, 4,000 bytes zeroed in the middle of the MP3",
         [&] {
             const QString a = document("a/book.djvu", kLamp);
             convert({a}, false, true);
             QFile mp3(outFile("book.mp3"));
             mp3.open(QIODevice::ReadWrite);
             EXPECT_GT(mp3.size(), 8000);
             // The zeroed span is centred on the middle: for a 20,000-byte file it covers bytes
             // 8,000 to 11,999, and a size over 8,000 keeps the whole span inside the file.
             mp3.seek(mp3.size() / 2 - 2000);
             mp3.write(QByteArray(4000, '\0'));
             // The damaged MP3 is not counted as done, so it is made again under its own name,
             // book.mp3.
             return QStringList{a};
         },
         false,
         true,
         {"book.mp3"},
         {}},
        {"skip-done, an indirect document unchanged",
         [&] {
             const QString index = indirectCopy();
             session->pages = *PageRanges::Parse(QStringLiteral("3"));  // its title page
             // Reading only page 3 gives a short result; unchanged, it is found done at index.mp3.
             convert({index});
             return QStringList{index};
         },
         false,
         true,
         {},
         {"index.mp3"}},
        {"skip-done, a page file of an indirect document changed",
         [&] {
             const QString index = indirectCopy();
             session->pages = *PageRanges::Parse(QStringLiteral("3"));  // its title page
             convert({index});
             // A page outside the pages read: only the content hash sees it.
             QFile page(QFileInfo(index).path() + QStringLiteral("/p0002.djvu"));
             page.open(QIODevice::ReadWrite);
             page.seek(page.size() - 1);
             const char last = page.read(1).at(0);
             page.seek(page.size() - 1);
             // Flipping the lowest bit of the last byte, say 0x41 to 0x40, changes the content;
             // the document is then another one, so the earlier index.mp3 is kept and the result
             // goes to index (2).mp3.
             page.write(QByteArray(1, static_cast<char>(last ^ 1)));
             return QStringList{index};
         },
         false,
         true,
         {"index (2).mp3"},
         {}},
    });
}

}  // namespace
}  // namespace pv
