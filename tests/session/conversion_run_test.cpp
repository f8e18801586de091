/*
 * Tests the conversion run from start to end: `run()` builds a fresh run from the session's
 * current settings, and its `start()` returns only when the run has ended, with a `RunOutcome`
 * listing what was produced, skipped or refused. While the run works, the host's `duringPump` hook
 * is the test's only way in: it watches the work folders, removes a source, tries a second start
 * or asks for a stop. The fixture starts a session, sets an output folder and records every
 * progress text and value in order. Later cases use a chapter fixture whose outlined book checks
 * chapter timing, audio tags and skipping of results already made the same way.
 */
#include "conversion/conversion_run.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "audio/audio_tags.h"
#include "session/session.h"
#include "session/start_up.h"
#include "speech/speech_engine.h"
#include "support/audio.h"
#include "support/scripted_host.h"
#include "support/session_test.h"

namespace pv {
namespace {

// Two lines, longer than `kBread`; the run test relies on the difference in length.
const QString kLighthouse =
    QStringLiteral("The keeper climbed the stairs.\nShe lit the lamp and watched the sea.\n");
const QString kBread = QStringLiteral("Flour, water and salt.\nBake it for forty minutes.\n");
// How the final message names a short document's voice: too little text to tell its language.
const QString kFallback = QString::fromUtf8(
    " — language not recognised, eSpeak NG English (Great Britain) (the fallback voice), ");

class ConversionRunTest : public test::SessionTest {
  protected:
    // Starts each test with a session and an output folder given with a trailing separator, and
    // records every progress text and value the run reports, in order.
    void SetUp() override {
        SessionTest::SetUp();
        session = newSession(host);
        ASSERT_TRUE(StartUp(*session));
        outFolder = makeFolder(QStringLiteral("out"));
        session->output.setOutputFolder(outFolder + u'/');
        QObject::connect(&session->progress, &ProgressModel::textChanged,
                         [this](const QString& t) { texts << t; });
        QObject::connect(&session->progress, &ProgressModel::valueChanged,
                         [this](double v) { values << v; });
    }
    // Each call makes a new run, so it sees setting changes made since the previous one.
    RunOutcome run() { return session->newConversionRun().start(); }
    // The files in the work folders of runs under way.
    QStringList filesInWorkFolders() const {
        // Hidden files are not listed here because `QDir::Files` without `QDir::Hidden` leaves
        // them out; `hiddenInWorkFolders` looks for those.
        QStringList files;
        const QDir temp(session->paths.tempFolder);
        for (const QString& run : temp.entryList({QStringLiteral("run-*")}, QDir::Dirs)) {
            files += QDir(temp.filePath(run)).entryList(QDir::Files);
        }
        return files;
    }
    // A file in the work folder of a run under way whose hidden name starts so.
    bool hiddenInWorkFolders(const QString& start) const {
        // Only folders named `run-*` are searched, so other content of the temp folder is ignored.
        const QDir temp(session->paths.tempFolder);
        for (const QString& run : temp.entryList({QStringLiteral("run-*")}, QDir::Dirs)) {
            // `QDir::Hidden` makes dot-names, such as a segment's `.part-` file, visible to the
            // `start*` filter.
            if (!QDir(temp.filePath(run))
                     .entryList({start + u'*'}, QDir::Files | QDir::Hidden)
                     .isEmpty()) {
                return true;
            }
        }
        return false;
    }
    // Used to prove a file is byte for byte unchanged after a run.
    static QByteArray hash(const QString& file) {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    test::ScriptedHost host;
    std::unique_ptr<Session> session;
    QString outFolder;
    QStringList texts;
    QList<double> values;
};

TEST_F(ConversionRunTest, RefusesToStartWithoutDocumentsOrWithoutAFolder) {
    // The first attempt has no documents; the second a missing folder; each refusal leaves exactly
    // one message and does not start converting.
    RunOutcome r = run();
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(host.messages, QStringList{"No files added."});
    EXPECT_FALSE(session->state.converting());

    session->documents.add(makeDocument(QStringLiteral("a.djvu"), {kBread}));
    // A path under the test folder that was never created.
    session->output.setOutputFolder(path(QStringLiteral("no such folder")));
    host.messages.clear();
    r = run();
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(host.messages, QStringList{"Folder does not exist. Please select another folder."});
    EXPECT_FALSE(session->state.converting());

    // Beside the documents, the folder box does not matter.
    session->output.click(OutputOptions::BesideOriginal);
    // Messages are cleared before each attempt so that each expectation sees only that run's
    // message.
    host.messages.clear();
    r = run();
    EXPECT_TRUE(r.complete()) << r.notProduced.join('\n').toStdString();
    // The final message joins its parts with CRLF: "Done.", the list heading, then each result's
    // path, its voice and its chapter count.
    EXPECT_EQ(host.messages, QStringList{"Done.\r\n\r\nMP3 files made:\r\n" + path("a.mp3") +
                                         kFallback + "no chapters"});
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("a.mp3"))));
}

TEST_F(ConversionRunTest, EachDocumentBecomesAnMp3WithProgressThatCountsPerDocument) {
    // Two documents in different folders, one with a space in its name; the first has two pages,
    // the second one.
    const QString a = makeDocument(QStringLiteral("books/a.djvu"), {kLighthouse, kBread});
    const QString b = makeDocument(QStringLiteral("other/Vol 1.djvu"), {kBread});
    // Taken before the run to prove the source is never written to.
    const QByteArray sourceHash = hash(a);
    session->documents.add(a);
    session->documents.add(b);

    const RunOutcome r = run();
    ASSERT_TRUE(r.complete()) << r.notProduced.join('\n').toStdString();
    EXPECT_EQ(r.produced, (QStringList{outFolder + "/a.mp3", outFolder + "/Vol 1.mp3"}));
    for (const QString& mp3 : r.produced) {
        const test::Audio audio = test::DecodeMp3(mp3);
        // Every result is mono at 22050 Hz.
        EXPECT_EQ(audio.sampleRate, 22050);
        EXPECT_EQ(audio.channels, 1);
        EXPECT_GT(audio.seconds(), 1.5) << mp3.toStdString();
    }
    // The first document has both texts, so its audio must be longer than the second's.
    EXPECT_GT(test::DecodeMp3(r.produced[0]).seconds(), test::DecodeMp3(r.produced[1]).seconds());
    EXPECT_EQ(hash(a), sourceHash) << "sources are never modified";

    const QString anything = QStringLiteral(".. Please do not click on anything.. ");
    // For each document the run first names it, then reports "file i of n" with the page being
    // spoken, e.g. texts[1] and texts[2] for pages 1 and 2 of a.djvu.
    ASSERT_GE(texts.size(), 6);
    EXPECT_EQ(texts[0], "Processing: a.djvu");
    EXPECT_EQ(texts[1], "Processing file 1 of 2" + anything + "1");
    EXPECT_EQ(texts[2], "Processing file 1 of 2" + anything + "2");
    // Found by search because the number of texts before the second document is not fixed.
    const qsizetype second = texts.indexOf("Processing: Vol 1.djvu");
    ASSERT_GT(second, 0);
    EXPECT_EQ(texts[second + 1], "Processing file 2 of 2" + anything + "1");
    // The value is the share of the current document in percent: page 1 of 2 gives 50, page 2
    // gives 100.
    EXPECT_EQ(values.mid(0, 2), (QList<double>{50, 100}));
    // After the run the bar is back to its idle text and 0.
    EXPECT_EQ(session->progress.text(), "Progress Bar");
    EXPECT_EQ(session->progress.value(), 0);
    EXPECT_FALSE(session->state.busy());
    EXPECT_FALSE(session->state.converting());
    EXPECT_EQ(host.messages,
              QStringList{"Done.\r\n\r\nMP3 files made:\r\n" + path("out/a.mp3") + kFallback +
                          "no chapters\r\n" + path("out/Vol 1.mp3") + kFallback + "no chapters"});

    // The run's own working folder goes with everything in it.
    EXPECT_EQ(leftInTemp(), QStringList{});
}

TEST_F(ConversionRunTest, TextWithoutAWordIsNamedSoNotAsMissing) {
    // Only numbers and a dash: text exists but holds no words.
    const QString numbers = makeDocument(QStringLiteral("numbers.djvu"), {"12\n13", "14 - 15"});
    session->documents.add(numbers);
    const RunOutcome r = run();
    EXPECT_TRUE(r.produced.isEmpty());
    // The reason names the lack of words, not a missing text.
    EXPECT_EQ(r.notProduced, QStringList{numbers + " (its text has no words to read)"});
}

TEST_F(ConversionRunTest, ResultPathsFollowTheSaveOptions) {
    const QString doc = makeDocument(QStringLiteral("Books/Vol 1.djvu"), {kBread});
    session->documents.add(doc);
    // Without the trailing separator the result path still gets exactly one.
    session->output.setOutputFolder(outFolder);  // without the trailing separator
    EXPECT_EQ(run().produced, QStringList{outFolder + "/Vol 1.mp3"});
    session->output.click(OutputOptions::BesideOriginal);
    // Beside the original: next to the document in Books, not in the output folder.
    EXPECT_EQ(run().produced, QStringList{path(QStringLiteral("Books/Vol 1.mp3"))});
    // Neither save option: beside the document as well.
    session->output.setSelected(OutputOptions::BesideOriginal, false);
    EXPECT_EQ(run().produced, QStringList{path(QStringLiteral("Books/Vol 1.mp3"))});
}

TEST_F(ConversionRunTest, AllInOneJoinsEveryTextIntoJoinedMp3) {
    // Two documents in different folders, so "beside the last" can be told apart from "beside the
    // first".
    session->documents.add(makeDocument(QStringLiteral("x/first.djvu"), {kLighthouse}));
    session->documents.add(makeDocument(QStringLiteral("y/second.djvu"), {kBread}));
    session->output.click(OutputOptions::AllInOne);
    RunOutcome r = run();
    ASSERT_TRUE(r.complete()) << r.notProduced.join('\n').toStdString();
    EXPECT_EQ(r.produced, QStringList{outFolder + "/Joined.mp3"});
    // Joined runs report one text for all files instead of one per document.
    EXPECT_TRUE(texts.contains("Processing files... Please do not click on anything.. 2"))
        << texts.join('\n').toStdString();

    session->output.click(OutputOptions::BesideOriginal);
    r = run();
    // With both all-in-one and beside-original, the joined file goes next to the last document.
    EXPECT_EQ(r.produced, QStringList{path(QStringLiteral("y/Joined.mp3"))}) << "beside the last";
    const double joined = test::DecodeMp3(r.produced[0]).seconds();

    session->output.click(OutputOptions::EachDocument);
    r = run();
    const double separate = test::DecodeMp3(path("x/first.mp3")).seconds() +
                            test::DecodeMp3(path("y/second.mp3")).seconds();
    // Joining adds or drops no more than about one second against the two separate results.
    EXPECT_NEAR(joined, separate, 1.0);
}

// Sixty lines a page and two pages give 120 lines; at 49 lines a piece that is pieces of 49, 49
// and 22, so exactly three.
TEST_F(ConversionRunTest, ALongTextIsSpokenInPiecesAndJoined) {
    QString page;
    for (int i = 0; i < 60; ++i) {
        page += QStringLiteral("Line %1 of the story.\n").arg(i);
    }
    session->documents.add(makeDocument(QStringLiteral("long.djvu"), {page, page}));
    session->rate.change(-10);  // 49 lines a piece
    QSet<QString> seen;
    // The work folder is gone when the run returns, so its files are collected on every pump.
    host.duringPump = [&] {
        for (const QString& file : filesInWorkFolders()) {
            seen.insert(file);
        }
    };
    const RunOutcome r = run();
    ASSERT_TRUE(r.complete()) << r.notProduced.join('\n').toStdString();
    const test::Audio audio = test::DecodeMp3(r.produced[0]);
    EXPECT_GT(audio.seconds(), 120.0);
    // One encoded segment per piece, numbered from 001.
    for (const char* piece : {"output001-0000.mp3", "output002-0000.mp3", "output003-0000.mp3"}) {
        EXPECT_TRUE(seen.contains(QString::fromLatin1(piece))) << piece;
    }
    // No fourth piece's text may appear.
    EXPECT_FALSE(seen.contains("output004.txt"));
    EXPECT_EQ(leftInTemp(), QStringList{});
}

TEST_F(ConversionRunTest, DocumentsWithoutAnMp3AreListedAfterDone) {
    const QString good = makeDocument(QStringLiteral("good.djvu"), {kBread});
    const QString vanished = makeDocument(QStringLiteral("vanished.djvu"), {kLighthouse});
    // A page of only a dash gives no text to extract.
    const QString noText = makeDocument(QStringLiteral("scan.djvu"), {QStringLiteral("-")});
    const QString notDjvu =
        writeFile(QStringLiteral("notes.djvu"), "just some text, not a DjVu file");
    // A copy of the good document cut to half its size.
    const QString damaged = path(QStringLiteral("damaged.djvu"));
    QFile::copy(good, damaged);
    QFile::resize(damaged, QFileInfo(good).size() / 2);
    for (const QString& d : {good, vanished, noText, notDjvu, damaged}) {
        session->documents.add(d);
    }
    // The vanished document goes away while the run is busy with the first one.
    host.duringPump = [&] { QFile::remove(vanished); };

    const RunOutcome r = run();
    EXPECT_EQ(r.produced, QStringList{outFolder + "/good.mp3"});
    // A missing document must not reuse the text of the document before it.
    EXPECT_FALSE(QFile::exists(outFolder + "/vanished.mp3")) << "never the previous text again";
    EXPECT_FALSE(QFile::exists(outFolder + "/scan.mp3"));
    // All successes and failures go into the single final message.
    ASSERT_EQ(host.messages.size(), 1);
    // The extractor's own words say why a file that is no DjVu gave nothing. On a cut file, and
    // now and then on one that is no DjVu at all (1 run in 200 here), the extractor ends well
    // with an empty text instead: its decoding thread reports the error late. Either way the
    // document is listed with its reason.
    const QString noTextReason = QStringLiteral(" (no text could be extracted from it)");
    // Everything up to the last two documents is fixed: results first, then documents without an
    // MP3 in the order they were added, each with its reason.
    const QString head = "Done.\r\n\r\nMP3 files made:\r\n" + outFolder + "/good.mp3" + kFallback +
                         "no chapters\r\n\r\nThese documents produced no MP3 "
                         "file:\r\n" +
                         vanished + " (the file is missing or cannot be read)\r\n" + noText +
                         noTextReason + "\r\n";
    // Each of the two last documents has two possible reasons, so the message must equal one of
    // the four combinations.
    bool listed = false;
    for (const QString& notDjvuReason :
         {QStringLiteral(" (djvutxt: [1-15114] IFFByteStream not ready for reading chunk. (exit "
                         "code 10))"),
          noTextReason}) {
        for (const QString& damagedReason :
             {QStringLiteral(" (djvutxt: Unexpected End Of File. (exit code 10))"), noTextReason}) {
            listed = listed || host.messages[0] == head + notDjvu + notDjvuReason + "\r\n" +
                                                       damaged + damagedReason;
        }
    }
    EXPECT_TRUE(listed) << host.messages[0].toStdString();
    // One result out of five documents is not a complete run.
    EXPECT_FALSE(r.complete());
}

TEST_F(ConversionRunTest, AResultIsNeverWrittenOverASourceOrReportedWhenNotWritten) {
    // A DjVu document whose name ends in .mp3, converted beside itself.
    const QString odd = makeDocument(QStringLiteral("talk.mp3"), {kBread});
    const QByteArray before = hash(odd);
    session->documents.add(odd);
    session->output.click(OutputOptions::BesideOriginal);
    RunOutcome r = run();
    EXPECT_TRUE(r.produced.isEmpty());
    // The source is byte for byte unchanged.
    EXPECT_EQ(hash(odd), before);
    EXPECT_TRUE(
        host.messages.last().endsWith(odd + " (its MP3 file would replace a listed document)"));

    // A folder standing where the result should go is someone else's: kept, the result
    // takes a name of its own.
    session->documents.clear();
    // A one-document list again, saving to the output folder.
    session->documents.add(makeDocument(QStringLiteral("blocked.djvu"), {kBread}));
    session->output.click(OutputOptions::ToFolder);
    // A directory already named like the result.
    makeFolder(QStringLiteral("out/blocked.mp3"));
    r = run();
    // The result takes the first free numbered name instead of touching the directory.
    EXPECT_EQ(r.produced, QStringList{outFolder + "/blocked (2).mp3"});
    EXPECT_TRUE(QFileInfo(outFolder + "/blocked.mp3").isDir()) << "left as it was";

    // A name near the file system's limit is written whole: the hidden name it is written under
    // first is shortened to fit.
    const QString longName = QString(240, u'n');
    session->documents.clear();
    session->documents.add(makeDocument(longName + QStringLiteral(".djvu"), {kBread}));
    r = run();
    EXPECT_EQ(r.produced, QStringList{outFolder + u'/' + longName + ".mp3"});
    // The result must be complete audio, not a truncated write.
    EXPECT_GT(test::DecodeMp3(outFolder + u'/' + longName + ".mp3").seconds(), 1.0);
}

// The name starts with a dash and holds quotes and a `$(...)` command; if it reached a shell or
// were read as an option, the tools would fail or the command would create the file checked below.
TEST_F(ConversionRunTest, OddPathsReachTheToolsUnchanged) {
    const QString doc = makeDocument(
        QString::fromUtf8("-odd $(touch pwned) 'q\" \xc3\xa9t\xc3\xa9.djvu"),
        {QString::fromUtf8("Caf\xc3\xa9 \xe2\x80\x9cquotes\xe2\x80\x9d and don\xe2\x80\x99t.")});
    session->documents.add(doc);
    session->output.click(OutputOptions::BesideOriginal);
    const RunOutcome r = run();
    ASSERT_TRUE(r.complete()) << r.notProduced.join('\n').toStdString();
    EXPECT_EQ(
        r.produced,
        QStringList{path(QString::fromUtf8("-odd $(touch pwned) 'q\" \xc3\xa9t\xc3\xa9.mp3"))});
    // Checked both in the current directory and in the test folder.
    EXPECT_FALSE(QFile::exists(QStringLiteral("pwned")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("pwned"))));
}

TEST_F(ConversionRunTest, DuringARunTheSlidersAndASecondStartAreRefused) {
    // One document keeps the run short; the hook acts on the first pump while converting.
    session->documents.add(makeDocument(QStringLiteral("a.djvu"), {kLighthouse}));
    bool tried = false;
    RunOutcome nested;
    // Preset to true so that the check below proves the nested `start` itself returned false.
    nested.ran = true;
    host.duringPump = [&] {
        // `tried` keeps the attempt to a single pump.
        if (!tried && session->state.converting()) {
            tried = true;
            // A slider change during a run is refused with a message and leaves the volume at 20.
            session->volume.change(90);
            nested = session->newConversionRun().start();
        }
    };
    const RunOutcome r = run();
    EXPECT_TRUE(tried);
    EXPECT_FALSE(nested.ran) << "the second start returned at once";
    EXPECT_EQ(session->volume.value(), 20);
    // Only the refusal and the final "Done."; the refused second start adds no message.
    ASSERT_EQ(host.messages.size(), 2);
    EXPECT_EQ(host.messages[0], "You can not adjust because file is being saved now.");
    EXPECT_TRUE(host.messages[1].startsWith("Done.\r\n\r\nMP3 files made:"));
    EXPECT_TRUE(r.complete());
    // Cleared so the change below runs outside any run and without the hook.
    host.duringPump = nullptr;
    session->volume.change(90);
    EXPECT_EQ(session->volume.value(), 90) << "accepted after the run";
}

// Where the run is when it is asked to stop: speaking a piece, or encoding it.
struct StopCase {
    // A label for failure output.
    const char* while_;
    // Name prefix of a work file; the stop is asked for once that file shows up.
    const char* growingFile;
};

TEST_F(ConversionRunTest, AStopUnwindsTheRunAndLeavesNoWorkingFilesOrHalfResult) {
    // Twelve sentences a page over six pages.
    QString page;
    for (int i = 0; i < 12; ++i) {
        page += QStringLiteral("This sentence keeps the engine busy for a while.\n");
    }
    // Over a minute of speech: more than one segment.
    const QString document =
        makeDocument(QStringLiteral("long.djvu"), {page, page, page, page, page, page});
    const QString result = outFolder + QStringLiteral("/long.mp3");
    // The speaker program's audio, and the first MP3 segment while it is written.
    const QByteArray speaking = QStringLiteral("speaker-%1-0.pcm").arg(::getpid()).toLatin1();
    const StopCase cases[] = {{"speaking", speaking.constData()},
                              {"encoding", ".output001-0000.mp3.part-"}};
    session->documents.add(document);
    for (const StopCase& c : cases) {
        // Each case starts from no messages, no stop request and no earlier result.
        host.messages.clear();
        session->stop.clear();
        QFile::remove(result);
        bool requested = false;
        host.duringPump = [&] {
            const QString growing = workFile(QString::fromLatin1(c.growingFile));
            // Both the hidden-file search and `workFile` are tried, so the file is caught either
            // way.
            if (!requested &&
                (hiddenInWorkFolders(QString::fromLatin1(c.growingFile)) || !growing.isEmpty())) {
                // Set first so the stop is asked for only once per case.
                requested = true;
                session->stop.request();
            }
        };
        const RunOutcome r = run();
        // Cleared before the checks so no later run fires this case's hook.
        host.duringPump = nullptr;
        ASSERT_TRUE(requested) << c.while_;
        EXPECT_TRUE(r.stopped) << c.while_;
        EXPECT_FALSE(r.complete()) << c.while_;
        EXPECT_TRUE(r.produced.isEmpty()) << c.while_;
        EXPECT_FALSE(QFile::exists(result)) << c.while_ << ": no half-written result";
        EXPECT_EQ(leftInTemp(), QStringList{}) << c.while_;
        EXPECT_TRUE(host.messages.isEmpty()) << c.while_ << ": no \"Done.\" for a stopped run";
        EXPECT_FALSE(session->state.converting());
        EXPECT_FALSE(session->state.busy());
        // A stopped run still puts the bar back to its idle text.
        EXPECT_EQ(session->progress.text(), "Progress Bar");
    }
    // The next run, not stopped, converts the document whole.
    session->stop.clear();
    // The stop flag was cleared above; otherwise this run would stop at once.
    EXPECT_TRUE(run().complete());
    EXPECT_TRUE(QFile::exists(result));
}

TEST_F(ConversionRunTest, RealDocumentsFromTheCorpus) {
    const QString corpus = test::SharedCorpus();
    // A missing corpus fails the test instead of skipping it.
    if (corpus.isEmpty()) {
        FAIL() << "no shared corpus beside the checkout: ../shared/corpus is needed";
    }
    // A French OCR'd scan with accents and zone separators, a broken indirect document whose
    // index still reaches two pages, a scanned page of prose without a text layer (read by
    // recognition), and scans with no text layer and no words at all.
    const QString french = corpus + "/conquete_paix.djvu";
    const QString indirect = corpus + "/czech_indirect/index.djvu";
    const QString scan = corpus + "/alice.djvu";
    const QStringList imageOnly{corpus + "/test078C.djvu", corpus + "/empty.djvu"};
    session->documents.add(french);
    session->documents.add(indirect);
    session->documents.add(scan);
    for (const QString& d : imageOnly) {
        session->documents.add(d);
    }
    // A faster rate shortens the speech of these long documents.
    session->rate.change(10);
    const RunOutcome r = run();
    // Only the three documents with text produce results, in the order they were added.
    EXPECT_EQ(r.produced, (QStringList{outFolder + "/conquete_paix.mp3", outFolder + "/index.mp3",
                                       outFolder + "/alice.mp3"}))
        << r.notProduced.join('\n').toStdString();
    for (const QString& mp3 : r.produced) {
        EXPECT_GT(test::DecodeMp3(mp3).seconds(), 5.0) << mp3.toStdString();
    }
    for (const QString& d : imageOnly) {
        // Only the start of the reason is compared.
        EXPECT_TRUE(r.notProduced.join('\n').contains(d + " (no text could be extracted"));
    }
}

class ChapterRunTest : public ConversionRunTest {
  protected:
    // A four-page book with an outline and metadata: a heading in the middle of page 2, a page
    // without text, and an entry that points at it.
    QString makeOutlinedBook(const QString& name) {
        // Page 2 has its heading after its first sentence, page 3 is only a dash, and page 4
        // starts with its heading.
        const QString book = makeDocument(
            name,
            {QStringLiteral("Preface.\nThis book tells a story about the sea and its keeper."),
             QStringLiteral("The keeper climbed the long stairs of the tower.\nChapter One\n"
                            "The Lamp\nShe lit the lamp and watched the sea."),
             QStringLiteral("-"),
             QStringLiteral("Chapter Two.\nThe night was long and the wind was cold.")});
        // The third entry is nested under the second and points at the empty page 3; the metadata
        // gives a title with UTF-8 bytes and an author.
        test::SetOutlineAndMetadata(book,
                                    "(bookmarks (\"Preface\" \"#1\")"
                                    " (\"Chapter One: The Lamp\" \"#2\" (\"Blank plate\" \"#3\"))"
                                    " (\"Chapter Two\" \"#4\"))",
                                    "Title \"The Lighth\xc3\xb8use\"\nAuthor \"Ann Lee\"\n");
        return book;
    }
    // Seconds of audio the book gives for `pages`, as a player decodes them.
    double secondsOf(const QString& book, const char* pages) {
        // Replaces the document list with the book alone, so callers must add their documents
        // again afterwards.
        session->documents.clear();
        session->documents.add(book);
        // Dereferenced without a check: the ranges passed in are valid.
        session->pages = *PageRanges::Parse(QString::fromLatin1(pages));
        const RunOutcome r = run();
        EXPECT_EQ(r.produced.size(), 1) << pages;
        // Reset so that later runs cover every page.
        session->pages = PageRanges();
        // When nothing was produced, `value(0)` gives an empty path.
        return test::DecodeMp3(r.produced.value(0)).seconds();
    }
    static QStringList titlesOf(const AudioTags& tags) {
        QStringList titles;
        for (const Chapter& c : tags.chapters) {
            titles << c.title;
        }
        return titles;
    }
};

TEST_F(ChapterRunTest, EachOutlineEntryIsAChapterStartingWhereItsHeadingIsSpoken) {
    const QString book = makeOutlinedBook(QStringLiteral("book.djvu"));
    session->documents.add(book);
    session->documents.add(makeDocument(QStringLiteral("plain.djvu"), {kBread}));
    const RunOutcome r = run();
    ASSERT_TRUE(r.complete()) << r.notProduced.join('\n').toStdString();
    const QString result = outFolder + QStringLiteral("/book.mp3");
    // All four outline entries become chapters.
    EXPECT_EQ(r.chapters.value(result), 4);
    EXPECT_TRUE(host.messages.last().contains(
        result + QString::fromUtf8(" — English, Flite rms (English, US), 4 chapters")))
        << host.messages.last().toStdString();
    EXPECT_TRUE(
        host.messages.last().contains(outFolder + "/plain.mp3" + kFallback + "no chapters"));

    AudioTags tags = ReadAudioTags(result);
    EXPECT_EQ(tags.title, QStringLiteral("The Lighth\u00f8use"));
    EXPECT_EQ(tags.artist, "Ann Lee");
    EXPECT_EQ(tags.album, tags.title);
    EXPECT_EQ(tags.albumArtist, "Ann Lee");
    EXPECT_EQ(tags.narrator, "Flite rms (English, US)");
    EXPECT_EQ(tags.comment, "Spoken from book.djvu");
    EXPECT_EQ(tags.languages, QStringList{"eng"});
    // Track 1 of 2 because two documents were converted one by one.
    EXPECT_EQ(tags.track, 1);
    EXPECT_EQ(tags.trackCount, 2);
    ASSERT_EQ(titlesOf(tags),
              (QStringList{"Preface", "Chapter One: The Lamp", "Blank plate", "Chapter Two"}));

    // With every engine's voices a chapter starts where its heading is spoken.
    QStringList voices{QStringLiteral("espeak-ng:gmw/en")};
    // The check is repeated for one fixed voice and every voice whose engine is
    // `VoiceKey::kFlite`.
    for (const VoiceInfo& voice : session->voices.voices()) {
        if (voice.engine == VoiceKey::kFlite) {
            voices.append(voice.key().text());
        }
    }
    for (const QString& voice : voices) {
        SCOPED_TRACE(voice.toStdString());
        session->voices.select(session->voices.find(voice));
        // Reference lengths from runs over single pages with the same voice.
        const double page1 = secondsOf(book, "1");
        const double pages1to2 = secondsOf(book, "1-2");
        const double page4 = secondsOf(book, "4");
        session->documents.clear();
        session->documents.add(book);
        ASSERT_TRUE(run().complete());
        tags = ReadAudioTags(result);
        ASSERT_EQ(tags.chapters.size(), 4);
        const auto at = [&tags](int i) { return tags.chapters[i].startMs / 1000.0; };
        // Tolerance in seconds for a chapter start against the reference lengths.
        const double slack = 0.3;
        EXPECT_NEAR(at(0), 0.0, slack);
        // The heading is in the middle of page 2: after the page's first sentence.
        EXPECT_GT(at(1), page1 + 1.0);
        EXPECT_LT(at(1), pages1to2 - 1.0);
        // Page 3 holds no text: its entry starts with page 4, whose heading is its first line.
        EXPECT_NEAR(at(2), pages1to2, slack);
        EXPECT_NEAR(at(3), pages1to2, slack);
        // The length is that of pages 1 to 2 plus page 4, within twice the slack.
        EXPECT_NEAR(tags.lengthMs / 1000.0, pages1to2 + page4, 2 * slack);
        EXPECT_NEAR(test::DecodeMp3(result).seconds(), pages1to2 + page4, 2 * slack);
    }

    const AudioTags plain = ReadAudioTags(outFolder + QStringLiteral("/plain.mp3"));
    EXPECT_EQ(plain.title, "plain") << "no metadata: the file's name";
    EXPECT_TRUE(plain.artist.isEmpty());
    // Track 2: the plain document came second in the list.
    EXPECT_EQ(plain.track, 2);
    EXPECT_TRUE(plain.chapters.isEmpty()) << "no outline, no chapters";
    // The tag holds a 32-character fingerprint.
    EXPECT_EQ(plain.fingerprint.size(), 32);
}

TEST_F(ChapterRunTest, ManyEntriesAtOnePlaceEachKeepTheirChapterInOutlineOrder) {
    const QString book =
        makeDocument(QStringLiteral("crowded.djvu"),
                     {QStringLiteral("The first page speaks of lamps and keepers."),
                      QStringLiteral("The second page speaks of the long stairs.")});
    // Sixty entries on two pages, alternating, with a nesting 1,200 levels deep after them.
    QByteArray outline = "(bookmarks ";
    // For i from 1 to 60, `1 + i % 2` gives page 2 for odd i and page 1 for even i, so the entries
    // alternate between the pages.
    for (int i = 1; i <= 60; ++i) {
        outline +=
            "(\"Entry " + QByteArray::number(i) + "\" \"#" + QByteArray::number(1 + i % 2) + "\") ";
    }
    // 1,200 levels deep, of which 1,000 are kept: 60 + 1000 = 1060 chapters.
    constexpr int kLevels = 1200;
    for (int level = 0; level < kLevels; ++level) {
        outline += "(\"Deep " + QByteArray::number(level) + "\" \"#2\" ";
    }
    // Closes every nested entry, then the bookmarks list.
    outline += QByteArray(kLevels, ')') + ")";
    test::SetOutlineAndMetadata(book, outline, {});
    session->documents.add(book);
    const RunOutcome r = run();
    ASSERT_TRUE(r.complete()) << r.notProduced.join('\n').toStdString();
    const QString result = outFolder + QStringLiteral("/crowded.mp3");
    const AudioTags tags = ReadAudioTags(result);
    ASSERT_EQ(tags.chapters.size(), 60 + 1000);
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(tags.chapters[i].title, QStringLiteral("Entry %1").arg(i + 1));
        if (i > 0) {
            // Even an entry pointing back at page 1 never starts before the one above it in the
            // outline.
            EXPECT_GE(tags.chapters[i].startMs, tags.chapters[i - 1].startMs) << i;
        }
    }
    EXPECT_TRUE(host.messages.last().contains(
        QStringLiteral("1060 chapters (outline entries deeper than 1000 levels or past the first "
                       "100000 (or 16 MB of titles) were left out; 1060 chapters start at their "
                       "page or with the chapter before: their heading was not found on the "
                       "page)")))
        << host.messages.last().toStdString();
}

TEST_F(ChapterRunTest, JoinedDocumentsAreChaptersWithTheirOutlinesAfterThem) {
    const QString book = makeOutlinedBook(QStringLiteral("book.djvu"));
    const QString plain = makeDocument(QStringLiteral("plain.djvu"), {kLighthouse});
    // The book's full length, later used as the start of the second document's chapter.
    const double bookAlone = secondsOf(book, "1-");

    session->documents.clear();
    session->documents.add(book);
    session->documents.add(plain);
    session->output.click(OutputOptions::AllInOne);
    const RunOutcome r = run();
    ASSERT_TRUE(r.complete()) << r.notProduced.join('\n').toStdString();
    const QString joined = outFolder + QStringLiteral("/Joined.mp3");
    const AudioTags tags = ReadAudioTags(joined);
    // The first document's title, with a count of the others.
    EXPECT_EQ(tags.title, QStringLiteral("The Lighth\u00f8use and 1 more"));
    EXPECT_EQ(tags.comment, "Spoken from book.djvu, plain.djvu");
    EXPECT_EQ(tags.albumArtist, tags.artist);
    EXPECT_EQ(tags.narrator,
              QStringLiteral("Flite rms (English, US); eSpeak NG English (Great Britain)"));
    // A single joined file has track 0.
    EXPECT_EQ(tags.track, 0);
    // Each document opens with a chapter named by its title, or by its file name when it has no
    // metadata, followed by its outline entries.
    ASSERT_EQ(titlesOf(tags),
              (QStringList{QStringLiteral("The Lighth\u00f8use"), "Preface",
                           "Chapter One: The Lamp", "Blank plate", "Chapter Two", "plain"}));
    EXPECT_EQ(tags.chapters[0].startMs, 0);
    // The plain document's chapter starts where the book's audio ends.
    EXPECT_NEAR(tags.chapters[5].startMs / 1000.0, bookAlone, 0.4);
    EXPECT_EQ(r.chapters.value(joined), 6);

    // Pages 2 to 3 only: the chapters outside them are left out.
    session->pages = *PageRanges::Parse(QStringLiteral("2-3"));
    // A run over pages 2 to 3 only; the plain document has no page in that range.
    ASSERT_TRUE(run().ran);
    EXPECT_EQ(titlesOf(ReadAudioTags(joined)),
              (QStringList{QStringLiteral("The Lighth\u00f8use"), "Chapter One: The Lamp",
                           "Blank plate"}))
        << "plain.djvu has only one page, so none in the range";
    EXPECT_TRUE(host.messages.last().contains(plain + " (it has no page in the range 2-3)"));
}

TEST_F(ChapterRunTest, AFinishedResultIsLeftAloneUntilItsDocumentOrSettingsChange) {
    const QString doc = makeDocument(QStringLiteral("doc.djvu"), {kLighthouse});
    session->documents.add(doc);
    // With skipping on, a result already made the same way is left as it is.
    session->text.setSkipFinished(true);
    const QString result = outFolder + QStringLiteral("/doc.mp3");
    ASSERT_EQ(run().produced, QStringList{result});

    // The cases run in order and build on each other: each run starts from the state the case
    // before it left.
    const struct {
        const char* change;
        std::function<void()> make;
        bool madeAgain;
    } cases[] = {
        {"nothing", [] {}, false},
        {"the rate", [&] { session->rate.change(3); }, true},
        {"nothing again", [] {}, false},
        {"the pages", [&] { session->pages = *PageRanges::Parse(QStringLiteral("1")); }, true},
        {"a cut result",
         [&] {
             // Halving the result makes it unfinished, so it is made again.
             QFile f(result);
             f.resize(f.size() / 2);
         },
         true},
        {"the document's time alone",
         [&] {
             // Only the modification time changes, the content stays the same; the result is still
             // taken as made the same way.
             QFile f(doc);
             f.open(QIODevice::ReadWrite);
             f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                           QFileDevice::FileModificationTime);
         },
         false},
        {"the skip choice", [&] { session->text.setSkipFinished(false); }, true},
    };
    // After a remake, the next unchanged case must find the new result up to date, for example
    // "nothing again" after the rate changed.
    for (const auto& c : cases) {
        c.make();
        // Taken before the run to prove a skipped result is not rewritten.
        const QByteArray before = hash(result);
        host.messages.clear();
        const RunOutcome r = run();
        EXPECT_TRUE(r.complete()) << c.change;
        if (c.madeAgain) {
            EXPECT_EQ(r.produced, QStringList{result}) << c.change;
            EXPECT_TRUE(r.alreadyDone.isEmpty()) << c.change;
        } else {
            EXPECT_TRUE(r.produced.isEmpty()) << c.change;
            EXPECT_EQ(r.alreadyDone, QStringList{result}) << c.change;
            EXPECT_EQ(hash(result), before) << c.change;
            // A skip is listed under its own heading, with the result's chapter count in brackets.
            EXPECT_EQ(host.messages.value(0),
                      "Done.\r\n\r\nThese MP3 files were already made the same way and were left "
                      "as they are:\r\n" +
                          result + " (no chapters)")
                << c.change;
        }
    }
}

}  // namespace
}  // namespace pv
