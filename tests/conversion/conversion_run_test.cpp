/*
 * Drives whole conversion runs through a Session: documents added to session->documents become MP3
 * files in the chosen place, and the tests inspect the RunOutcome. The fixture starts the session,
 * points output at an "out" folder, and records every progress text and value the ProgressModel
 * emits. The scripted host records the messages shown and calls duringPump while a run waits,
 * which lets tests remove files, press sliders, start a second run or request a stop mid-run.
 * Results are checked by decoding the MP3s, comparing hashes, listing work folders and reading the
 * final message.
 */
#include "conversion/conversion_run.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "platform/speech_engine.h"
#include "session/session.h"
#include "session/start_up.h"
#include "support/audio.h"
#include "support/scratch.h"
#include "support/scripted_host.h"

namespace pv {
namespace {

// kLighthouse is the longer text, which the duration comparison between documents relies on.
const QString kLighthouse =
    QStringLiteral("The keeper climbed the stairs.\nShe lit the lamp and watched the sea.\n");
const QString kBread = QStringLiteral("Flour, water and salt.\nBake it for forty minutes.\n");

class ConversionRunTest : public test::ScratchTest {
  protected:
    void SetUp() override {
        ScratchTest::SetUp();
        session = newSession(host);
        // StartUp must succeed before the output folder is set; a failure stops the test here.
        ASSERT_TRUE(StartUp(*session));
        outFolder = makeFolder(QStringLiteral("out"));
        // The folder is given with a trailing separator; a later test gives it without one.
        session->output.setOutputFolder(outFolder + u'/');
        QObject::connect(&session->progress, &ProgressModel::textChanged,
                         [this](const QString& t) { texts << t; });
        QObject::connect(&session->progress, &ProgressModel::valueChanged,
                         [this](double v) { values << v; });
    }
    // A fresh ConversionRun for every call, so one test can run several times with changed
    // options.
    RunOutcome run() { return session->newConversionRun().start(); }
    // The files in the work folders of runs under way.
    QStringList filesInWorkFolders() const {
        QStringList files;
        const QDir temp(session->paths.tempFolder);
        // Only run-* subfolders of the temp folder count as work folders; their plain files are
        // collected.
        for (const QString& run : temp.entryList({QStringLiteral("run-*")}, QDir::Dirs)) {
            files += QDir(temp.filePath(run)).entryList(QDir::Files);
        }
        return files;
    }
    // SHA-256 of the whole file, used to prove that a source is unchanged by a run.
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
    RunOutcome r = run();
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(host.messages, QStringList{"No files added."});
    EXPECT_FALSE(session->state.converting());

    session->documents.add(makeDocument(QStringLiteral("a.djvu"), {kBread}));
    session->output.setOutputFolder(path(QStringLiteral("no such folder")));
    host.messages.clear();
    r = run();
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(host.messages, QStringList{"Folder does not exist. Please select another folder."});
    EXPECT_FALSE(session->state.converting());

    // Beside the documents, the folder box does not matter.
    session->output.click(OutputOptions::BesideOriginal);
    host.messages.clear();
    r = run();
    EXPECT_TRUE(r.complete()) << r.notProduced.join('\n').toStdString();
    EXPECT_EQ(host.messages,
              QStringList{"Done.\r\n\r\nMP3 files made:\r\n" + path("a.mp3") + " (no chapters)"});
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("a.mp3"))));
}

TEST_F(ConversionRunTest, EachDocumentBecomesAnMp3WithProgressThatCountsPerDocument) {
    const QString a = makeDocument(QStringLiteral("books/a.djvu"), {kLighthouse, kBread});
    const QString b = makeDocument(QStringLiteral("other/Vol 1.djvu"), {kBread});
    const QByteArray sourceHash = hash(a);
    session->documents.add(a);
    session->documents.add(b);

    const RunOutcome r = run();
    ASSERT_TRUE(r.complete()) << r.notProduced.join('\n').toStdString();
    EXPECT_EQ(r.produced, (QStringList{outFolder + "/a.mp3", outFolder + "/Vol 1.mp3"}));
    for (const QString& mp3 : r.produced) {
        const test::Audio audio = test::DecodeMp3(mp3);
        EXPECT_EQ(audio.sampleRate, 22050);
        EXPECT_EQ(audio.channels, 1);
        EXPECT_GT(audio.seconds(), 1.5) << mp3.toStdString();
    }
    EXPECT_GT(test::DecodeMp3(r.produced[0]).seconds(), test::DecodeMp3(r.produced[1]).seconds());
    EXPECT_EQ(hash(a), sourceHash) << "sources are never modified";

    const QString anything = QStringLiteral(".. Please do not click on anything.. ");
    ASSERT_GE(texts.size(), 6);
    EXPECT_EQ(texts[0], "Processing: a.djvu");
    // The number at the end counts pages within the document: 1, then 2 for a.djvu.
    EXPECT_EQ(texts[1], "Processing file 1 of 2" + anything + "1");
    EXPECT_EQ(texts[2], "Processing file 1 of 2" + anything + "2");
    const qsizetype second = texts.indexOf("Processing: Vol 1.djvu");
    ASSERT_GT(second, 0);
    EXPECT_EQ(texts[second + 1], "Processing file 2 of 2" + anything + "1");
    // Progress is per document: a.djvu has two pages, so 50 after the first and 100 after the
    // second.
    EXPECT_EQ(values.mid(0, 2), (QList<double>{50, 100}));
    // After the run, progress text and value go back to their idle state.
    EXPECT_EQ(session->progress.text(), "Progress Bar");
    EXPECT_EQ(session->progress.value(), 0);
    EXPECT_FALSE(session->state.hourglass());
    EXPECT_FALSE(session->state.converting());
    EXPECT_EQ(host.messages,
              QStringList{"Done.\r\n\r\nMP3 files made:\r\n" + path("out/a.mp3") +
                          " (no chapters)\r\n" + path("out/Vol 1.mp3") + " (no chapters)"});

    // The run's own working folder goes with everything in it.
    EXPECT_EQ(leftInTemp(), QStringList{});
}

TEST_F(ConversionRunTest, ResultPathsFollowTheSaveOptions) {
    const QString doc = makeDocument(QStringLiteral("Books/Vol 1.djvu"), {kBread});
    session->documents.add(doc);
    // Without the trailing separator the result path still gets exactly one '/'.
    session->output.setOutputFolder(outFolder);  // without the trailing separator
    EXPECT_EQ(run().produced, QStringList{outFolder + "/Vol 1.mp3"});
    session->output.click(OutputOptions::BesideOriginal);
    EXPECT_EQ(run().produced, QStringList{path(QStringLiteral("Books/Vol 1.mp3"))});
    // Neither save option: beside the document as well.
    session->output.setSelected(OutputOptions::BesideOriginal, false);
    EXPECT_EQ(run().produced, QStringList{path(QStringLiteral("Books/Vol 1.mp3"))});
}

TEST_F(ConversionRunTest, AllInOneJoinsEveryTextIntoJoinedMp3) {
    session->documents.add(makeDocument(QStringLiteral("x/first.djvu"), {kLighthouse}));
    session->documents.add(makeDocument(QStringLiteral("y/second.djvu"), {kBread}));
    session->output.click(OutputOptions::AllInOne);
    RunOutcome r = run();
    ASSERT_TRUE(r.complete()) << r.notProduced.join('\n').toStdString();
    EXPECT_EQ(r.produced, QStringList{outFolder + "/Joined.mp3"});
    EXPECT_TRUE(texts.contains("Processing files... Please do not click on anything.. 2"))
        << texts.join('\n').toStdString();

    session->output.click(OutputOptions::BesideOriginal);
    r = run();
    // Beside-original with all-in-one puts Joined.mp3 in the last document's folder, y/.
    EXPECT_EQ(r.produced, QStringList{path(QStringLiteral("y/Joined.mp3"))}) << "beside the last";
    const double joined = test::DecodeMp3(r.produced[0]).seconds();

    session->output.click(OutputOptions::EachDocument);
    r = run();
    const double separate = test::DecodeMp3(path("x/first.mp3")).seconds() +
                            test::DecodeMp3(path("y/second.mp3")).seconds();
    // Joining may add or lose up to a second against the two separate results.
    EXPECT_NEAR(joined, separate, 1.0);
}

TEST_F(ConversionRunTest, ALongTextIsSpokenInPiecesAndJoined) {
    QString page;
    for (int i = 0; i < 60; ++i) {
        page += QStringLiteral("Line %1 of the story.\n").arg(i);
    }
    session->documents.add(makeDocument(QStringLiteral("long.djvu"), {page, page}));
    // Two pages of 60 lines give 120 lines; at 49 a piece that is three pieces (49, 49, 22).
    session->rate.change(-10);  // 49 lines a piece
    QSet<QString> seen;
    // Work files are deleted by the end, so their names are gathered at each pump while the run is
    // under way.
    host.duringPump = [&] {
        for (const QString& file : filesInWorkFolders()) {
            seen.insert(file);
        }
    };
    const RunOutcome r = run();
    ASSERT_TRUE(r.complete()) << r.notProduced.join('\n').toStdString();
    const test::Audio audio = test::DecodeMp3(r.produced[0]);
    EXPECT_GT(audio.seconds(), 120.0);
    for (const char* piece : {"output001-0000.mp3", "output002-0000.mp3", "output003-0000.mp3"}) {
        EXPECT_TRUE(seen.contains(QString::fromLatin1(piece))) << piece;
    }
    // A fourth piece must never be started.
    EXPECT_FALSE(seen.contains("output004.txt"));
    EXPECT_EQ(leftInTemp(), QStringList{});
}

TEST_F(ConversionRunTest, DocumentsWithoutAnMp3AreListedAfterDone) {
    const QString good = makeDocument(QStringLiteral("good.djvu"), {kBread});
    const QString vanished = makeDocument(QStringLiteral("vanished.djvu"), {kLighthouse});
    // A page of just "-" gives no speakable text.
    const QString noText = makeDocument(QStringLiteral("scan.djvu"), {QStringLiteral("-")});
    const QString notDjvu =
        writeFile(QStringLiteral("notes.djvu"), "just some text, not a DjVu file");
    const QString damaged = path(QStringLiteral("damaged.djvu"));
    QFile::copy(good, damaged);
    // Half of a valid file, so the extractor hits a truncated document.
    QFile::resize(damaged, QFileInfo(good).size() / 2);
    for (const QString& d : {good, vanished, noText, notDjvu, damaged}) {
        session->documents.add(d);
    }
    // The vanished document goes away while the run is busy with the first one.
    host.duringPump = [&] { QFile::remove(vanished); };

    const RunOutcome r = run();
    EXPECT_EQ(r.produced, QStringList{outFolder + "/good.mp3"});
    // Its MP3 must not be made from text left over from the document before.
    EXPECT_FALSE(QFile::exists(outFolder + "/vanished.mp3")) << "never the previous text again";
    EXPECT_FALSE(QFile::exists(outFolder + "/scan.mp3"));
    ASSERT_EQ(host.messages.size(), 1);
    // The extractor's own words say why a file that is no DjVu gave nothing. On a cut file the
    // extractor sometimes fails and sometimes gives an empty text: its decoding thread reports
    // the error late. Either way the document is listed with its reason.
    const QString listed = "Done.\r\n\r\nMP3 files made:\r\n" + outFolder +
                           "/good.mp3 (no chapters)\r\n\r\nThese documents produced no MP3 "
                           "file:\r\n" +
                           vanished + " (the file is missing or cannot be read)\r\n" + noText +
                           " (no text could be extracted from it)\r\n" + notDjvu +
                           " (djvutxt: [1-15114] IFFByteStream not ready for reading chunk. (exit "
                           "code 10))\r\n" +
                           damaged;
    // The cut file may end with either reason; the rest of the message must match exactly.
    EXPECT_TRUE(host.messages[0] == listed + " (djvutxt: Unexpected End Of File. (exit code 10))" ||
                host.messages[0] == listed + " (no text could be extracted from it)")
        << host.messages[0].toStdString();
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
    EXPECT_EQ(hash(odd), before);
    EXPECT_TRUE(
        host.messages.last().endsWith(odd + " (its MP3 file would replace a listed document)"));

    // A folder standing where the result should go: the encoder cannot write it.
    session->documents.clear();
    session->documents.add(makeDocument(QStringLiteral("blocked.djvu"), {kBread}));
    session->output.click(OutputOptions::ToFolder);
    // A folder named blocked.mp3 occupies the result path.
    makeFolder(QStringLiteral("out/blocked.mp3"));
    r = run();
    EXPECT_TRUE(r.produced.isEmpty());
    EXPECT_TRUE(
        host.messages.last().contains("blocked.djvu (Cannot write " + outFolder + "/blocked.mp3"))
        << host.messages.last().toStdString();
    EXPECT_TRUE(QFileInfo(outFolder + "/blocked.mp3").isDir()) << "left as it was";
}

TEST_F(ConversionRunTest, OddPathsReachTheToolsUnchanged) {
    // The name starts with a dash, holds a shell command substitution, quotes and accents. Any of
    // these would go wrong if the path were split, taken as an option or run through a shell.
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
    // No pwned file in the current folder or the scratch root shows the substitution in the name
    // was not executed.
    EXPECT_FALSE(QFile::exists(QStringLiteral("pwned")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("pwned"))));
}

TEST_F(ConversionRunTest, DuringARunTheSlidersAndASecondStartAreRefused) {
    session->documents.add(makeDocument(QStringLiteral("a.djvu"), {kLighthouse}));
    bool tried = false;
    RunOutcome nested;
    nested.ran = true;
    host.duringPump = [&] {
        // Acts at the first pump once the run reports converting, and only once.
        if (!tried && session->state.converting()) {
            tried = true;
            session->volume.change(90);
            nested = session->newConversionRun().start();
        }
    };
    const RunOutcome r = run();
    EXPECT_TRUE(tried);
    EXPECT_FALSE(nested.ran) << "the second start returned at once";
    // The volume change was refused, so it stays at the starting 20, and the refusal was the first
    // message.
    EXPECT_EQ(session->volume.value(), 20);
    ASSERT_EQ(host.messages.size(), 2);
    EXPECT_EQ(host.messages[0], "You can not adjust because file is being saved now.");
    EXPECT_TRUE(host.messages[1].startsWith("Done.\r\n\r\nMP3 files made:"));
    EXPECT_TRUE(r.complete());
    host.duringPump = nullptr;
    session->volume.change(90);
    EXPECT_EQ(session->volume.value(), 90) << "accepted after the run";
}

// Where the run is when it is asked to stop: speaking a piece, or encoding it.
struct StopCase {
    // The phase the stop interrupts, used to label failures.
    const char* while_;
    // The work file whose first bytes show the run has reached that phase.
    const char* growingFile;
};

TEST_F(ConversionRunTest, AStopUnwindsTheRunAndLeavesNoWorkingFilesOrHalfResult) {
    QString page;
    // Twelve lines on each of three pages, so the run is still busy when the stop arrives.
    for (int i = 0; i < 12; ++i) {
        page += QStringLiteral("This sentence keeps the engine busy for a while.\n");
    }
    const QString document = makeDocument(QStringLiteral("long.djvu"), {page, page, page});
    const QString result = outFolder + QStringLiteral("/long.mp3");
    const StopCase cases[] = {{"speaking", "output001-0000.wav"},
                              {"encoding", "output001-0000.mp3"}};
    session->documents.add(document);
    for (const StopCase& c : cases) {
        host.messages.clear();
        // The previous case left its stop request set; without clearing it, this run would stop at
        // once.
        session->stop.clear();
        QFile::remove(result);
        bool requested = false;
        host.duringPump = [&] {
            const QString growing = workFile(QString::fromLatin1(c.growingFile));
            // The stop is requested at the first pump at which the file exists and has at least
            // one byte.
            if (!requested && !growing.isEmpty() && QFileInfo(growing).size() > 0) {
                requested = true;
                session->stop.request();
            }
        };
        const RunOutcome r = run();
        host.duringPump = nullptr;
        ASSERT_TRUE(requested) << c.while_;
        EXPECT_TRUE(r.stopped) << c.while_;
        EXPECT_FALSE(r.complete()) << c.while_;
        EXPECT_TRUE(r.produced.isEmpty()) << c.while_;
        EXPECT_FALSE(QFile::exists(result)) << c.while_ << ": no half-written result";
        EXPECT_EQ(leftInTemp(), QStringList{}) << c.while_;
        // A stopped run reports nothing to the user.
        EXPECT_TRUE(host.messages.isEmpty()) << c.while_ << ": no \"Done.\" for a stopped run";
        EXPECT_FALSE(session->state.converting());
        EXPECT_FALSE(session->state.hourglass());
        EXPECT_EQ(session->progress.text(), "Progress Bar");
    }
    // The next run, not stopped, converts the document whole.
    session->stop.clear();
    EXPECT_TRUE(run().complete());
    EXPECT_TRUE(QFile::exists(result));
}

TEST_F(ConversionRunTest, RealDocumentsFromTheCorpus) {
    const QString corpus = test::SharedCorpus();
    if (corpus.isEmpty()) {
        // Unlike the heading test, a missing corpus skips this one.
        GTEST_SKIP() << "no shared corpus beside the checkout";
    }
    // A French OCR'd scan with accents and zone separators, a broken indirect document whose
    // index still reaches two pages, and scans with no text layer at all.
    const QString french = corpus + "/conquete_paix.djvu";
    const QString indirect = corpus + "/czech_indirect/index.djvu";
    const QStringList imageOnly{corpus + "/alice.djvu", corpus + "/test078C.djvu",
                                corpus + "/empty.djvu"};
    session->documents.add(french);
    session->documents.add(indirect);
    for (const QString& d : imageOnly) {
        session->documents.add(d);
    }
    // A faster rate keeps the longer corpus documents quicker to speak.
    session->rate.change(10);
    const RunOutcome r = run();
    EXPECT_EQ(r.produced, (QStringList{outFolder + "/conquete_paix.mp3", outFolder + "/index.mp3"}))
        << r.notProduced.join('\n').toStdString();
    for (const QString& mp3 : r.produced) {
        EXPECT_GT(test::DecodeMp3(mp3).seconds(), 5.0) << mp3.toStdString();
    }
    for (const QString& d : imageOnly) {
        // Each document without a text layer must be listed with the no-text reason.
        EXPECT_TRUE(r.notProduced.join('\n').contains(d + " (no text could be extracted"));
    }
}

}  // namespace
}  // namespace pv
