/*
 * Tests ConversionRun end to end. Listed documents become text, are spoken in pieces and are
 * encoded into MP3 files, placed according to the output options. Each test loads a fresh
 * MainFormModel through FormLoad, points output at a scratch out folder and records every progress
 * text and value. The scripted host answers messages and can run a callback on each event pump,
 * letting a test change files or the model mid-run. The returned RunOutcome lists the produced
 * files and, with a reason each, the documents that produced no MP3.
 */
#include "pipeline/conversion_run.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <QElapsedTimer>

#include "frame/main_form_model.h"
#include "frame/startup.h"
#include "platform/speech_engine.h"
#include "support/audio.h"
#include "support/scratch.h"
#include "support/scripted_host.h"

namespace pv {
namespace {

// Page texts of different lengths, so MP3s built from them can be compared by duration.
const QString kLighthouse =
    QStringLiteral("The keeper climbed the stairs.\nShe lit the lamp and watched the sea.\n");
const QString kBread = QStringLiteral("Flour, water and salt.\nBake it for forty minutes.\n");

class ConversionRunTest : public test::ScratchTest {
  protected:
    void SetUp() override {
        ScratchTest::SetUp();
        model = newModel(host);
        ASSERT_TRUE(FormLoad(*model));
        outFolder = makeFolder(QStringLiteral("out"));
        // Given with a trailing separator here; another test gives it without.
        model->output.setOutputFolder(outFolder + u'/');
        // Collects the progress signals so tests can check their order and content.
        QObject::connect(&model->progress, &ProgressModel::textChanged,
                         [this](const QString& t) { texts << t; });
        QObject::connect(&model->progress, &ProgressModel::valueChanged,
                         [this](double v) { values << v; });
    }
    // Each call makes a new ConversionRun on the same model, so anything carried between runs
    // lives in the model.
    RunOutcome run() { return ConversionRun(*model).PushButton2_Click(); }
    // SHA-256 of the file's contents, used to show a source was left unchanged.
    static QByteArray hash(const QString& file) {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    test::ScriptedHost host;
    std::unique_ptr<MainFormModel> model;
    QString outFolder;
    QStringList texts;
    QList<double> values;
};

TEST_F(ConversionRunTest, RefusesToStartWithoutDocumentsOrWithoutAFolder) {
    // With an empty list the run never starts, shows one message and leaves the saving flag clear.
    RunOutcome r = run();
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(host.messages, QStringList{"No files added."});
    EXPECT_FALSE(model->form.savingInProgress());

    model->documents.add(makeDocument(QStringLiteral("a.djvu"), {kBread}));
    // When output goes to a folder, a folder that does not exist stops the run.
    model->output.setOutputFolder(path(QStringLiteral("no such folder")));
    host.messages.clear();
    r = run();
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(host.messages, QStringList{"Folder does not exist. Please select another folder."});
    EXPECT_FALSE(model->form.savingInProgress());

    // Beside the documents, the folder box does not matter.
    model->output.click(OutputOptions::BesideOriginal);
    host.messages.clear();
    r = run();
    EXPECT_TRUE(r.complete()) << r.notProduced.join('\n').toStdString();
    EXPECT_EQ(host.messages, QStringList{"Done."});
    // The MP3 goes beside a.djvu in the scratch root, the missing folder notwithstanding.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("a.mp3"))));
}

TEST_F(ConversionRunTest, EachDocumentBecomesAnMp3WithProgressThatCountsPerDocument) {
    const QString a = makeDocument(QStringLiteral("books/a.djvu"), {kLighthouse, kBread});
    const QString b = makeDocument(QStringLiteral("other/Vol 1.djvu"), {kBread});
    const QByteArray sourceHash = hash(a);
    model->documents.add(a);
    model->documents.add(b);

    const RunOutcome r = run();
    ASSERT_TRUE(r.complete()) << r.notProduced.join('\n').toStdString();
    // Results keep list order and take the document's base name, spaces included.
    EXPECT_EQ(r.produced, (QStringList{outFolder + "/a.mp3", outFolder + "/Vol 1.mp3"}));
    for (const QString& mp3 : r.produced) {
        const test::Audio audio = test::DecodeMp3(mp3);
        EXPECT_EQ(audio.sampleRate, 22050);
        EXPECT_EQ(audio.channels, 1);
        EXPECT_GT(audio.seconds(), 1.5) << mp3.toStdString();
    }
    // a has two pages and b one, so a's MP3 must run longer.
    EXPECT_GT(test::DecodeMp3(r.produced[0]).seconds(), test::DecodeMp3(r.produced[1]).seconds());
    EXPECT_EQ(hash(a), sourceHash) << "sources are never modified";

    const QString anything = QStringLiteral(".. Please do not click on anything.. ");
    // Each document's progress opens with its name, then one text per step ends in a counter that
    // rises from 1.
    ASSERT_GE(texts.size(), 6);
    EXPECT_EQ(texts[0], "Processing: a.djvu");
    EXPECT_EQ(texts[1], "Processing file 1 of 2" + anything + "1");
    EXPECT_EQ(texts[2], "Processing file 1 of 2" + anything + "2");
    const qsizetype second = texts.indexOf("Processing: Vol 1.djvu");
    ASSERT_GT(second, 0);
    EXPECT_EQ(texts[second + 1], "Processing file 2 of 2" + anything + "1");
    // Progress counts per document: 50 after the first of two and 100 after the second.
    EXPECT_EQ(values.mid(0, 2), (QList<double>{50, 100}));
    // After the run the bar returns to its idle text and zero, and the hourglass and saving flag
    // are cleared.
    EXPECT_EQ(model->progress.text(), "Progress Bar");
    EXPECT_EQ(model->progress.value(), 0);
    EXPECT_FALSE(model->form.hourglass());
    EXPECT_FALSE(model->form.savingInProgress());
    EXPECT_EQ(host.messages, QStringList{"Done."});

    // What the run leaves in the working folder: the last text's pieces only.
    const QStringList left = QDir(model->paths.tempFolder).entryList(QDir::Files);
    EXPECT_FALSE(left.contains("output.djvu"));
    // Only the last text piece stays; the audio pieces and the combined files are removed.
    EXPECT_TRUE(left.contains("output001.txt"));
    EXPECT_FALSE(left.contains("output001.mp3"));
    EXPECT_FALSE(left.contains("output001.wav"));
    EXPECT_FALSE(left.contains("output.txt"));
}

TEST_F(ConversionRunTest, ResultPathsFollowTheSaveOptions) {
    const QString doc = makeDocument(QStringLiteral("Books/Vol 1.djvu"), {kBread});
    model->documents.add(doc);
    // The separator is added between folder and name when it is missing.
    model->output.setOutputFolder(outFolder);  // without the trailing separator
    EXPECT_EQ(run().produced, QStringList{outFolder + "/Vol 1.mp3"});
    model->output.click(OutputOptions::BesideOriginal);
    // BesideOriginal puts the MP3 in the document's own folder.
    EXPECT_EQ(run().produced, QStringList{path(QStringLiteral("Books/Vol 1.mp3"))});
    // Neither save option: beside the document as well.
    model->output.setSelected(OutputOptions::BesideOriginal, false);
    EXPECT_EQ(run().produced, QStringList{path(QStringLiteral("Books/Vol 1.mp3"))});
}

TEST_F(ConversionRunTest, AllInOneJoinsEveryTextIntoJoinedMp3) {
    model->documents.add(makeDocument(QStringLiteral("x/first.djvu"), {kLighthouse}));
    model->documents.add(makeDocument(QStringLiteral("y/second.djvu"), {kBread}));
    // AllInOne gives one Joined.mp3 and a progress text that counts the files.
    model->output.click(OutputOptions::AllInOne);
    RunOutcome r = run();
    ASSERT_TRUE(r.complete()) << r.notProduced.join('\n').toStdString();
    EXPECT_EQ(r.produced, QStringList{outFolder + "/Joined.mp3"});
    EXPECT_TRUE(texts.contains("Processing files... Please do not click on anything.. 2"))
        << texts.join('\n').toStdString();

    model->output.click(OutputOptions::BesideOriginal);
    r = run();
    EXPECT_EQ(r.produced, QStringList{path(QStringLiteral("y/Joined.mp3"))}) << "beside the last";
    const double joined = test::DecodeMp3(r.produced[0]).seconds();

    model->output.click(OutputOptions::EachDocument);
    r = run();
    const double separate = test::DecodeMp3(path("x/first.mp3")).seconds() +
                            test::DecodeMp3(path("y/second.mp3")).seconds();
    // Joining keeps all the audio: its length matches the two separate files within one second.
    EXPECT_NEAR(joined, separate, 1.0);
}

TEST_F(ConversionRunTest, ALongTextIsSpokenInPiecesAndJoined) {
    QString page;
    for (int i = 0; i < 60; ++i) {
        page += QStringLiteral("Line %1 of the story.\n").arg(i);
    }
    // 120 lines at 49 lines a piece make three pieces, so output003.txt is the piece left behind.
    model->documents.add(makeDocument(QStringLiteral("long.djvu"), {page, page}));
    model->rate.change(-10);  // 49 lines a piece
    const RunOutcome r = run();
    ASSERT_TRUE(r.complete()) << r.notProduced.join('\n').toStdString();
    const test::Audio audio = test::DecodeMp3(r.produced[0]);
    EXPECT_GT(audio.seconds(), 120.0);
    const QStringList left = QDir(model->paths.tempFolder).entryList(QDir::Files);
    EXPECT_TRUE(left.contains("output003.txt"));
    EXPECT_TRUE(left.filter(".mp3").isEmpty()) << left.join(' ').toStdString();
    EXPECT_TRUE(left.filter(".wav").isEmpty());
}

TEST_F(ConversionRunTest, DocumentsWithoutAnMp3AreListedAfterDone) {
    const QString good = makeDocument(QStringLiteral("good.djvu"), {kBread});
    const QString vanished = makeDocument(QStringLiteral("vanished.djvu"), {kLighthouse});
    // A page of a single dash yields no text to speak.
    const QString noText = makeDocument(QStringLiteral("scan.djvu"), {QStringLiteral("-")});
    const QString notDjvu =
        writeFile(QStringLiteral("notes.djvu"), "just some text, not a DjVu file");
    const QString damaged = path(QStringLiteral("damaged.djvu"));
    // A copy of good cut to half its size gives a damaged document.
    QFile::copy(good, damaged);
    QFile::resize(damaged, QFileInfo(good).size() / 2);
    for (const QString& d : {good, vanished, noText, notDjvu, damaged}) {
        model->documents.add(d);
    }
    // The vanished document goes away while the run is busy with the first one.
    host.duringPump = [&] { QFile::remove(vanished); };

    const RunOutcome r = run();
    EXPECT_EQ(r.produced, QStringList{outFolder + "/good.mp3"});
    // With its source gone, the run must not reuse the previous document's text for vanished.
    EXPECT_FALSE(QFile::exists(outFolder + "/vanished.mp3")) << "never the previous text again";
    EXPECT_FALSE(QFile::exists(outFolder + "/scan.mp3"));
    ASSERT_EQ(host.messages.size(), 1);
    // Failed documents are listed in list order with a reason each, lines separated by CR LF. Both
    // the file that is no DjVu and the damaged one count as having no extractable text.
    EXPECT_EQ(host.messages[0], "Done.\r\n\r\nThese documents produced no MP3 file:\r\n" +
                                    vanished + " (the file is missing or cannot be read)\r\n" +
                                    noText + " (no text could be extracted from it)\r\n" + notDjvu +
                                    " (no text could be extracted from it)\r\n" + damaged +
                                    " (no text could be extracted from it)");
    // complete is false whenever any document produced no MP3.
    EXPECT_FALSE(r.complete());
}

TEST_F(ConversionRunTest, AResultIsNeverWrittenOverASourceOrReportedWhenNotWritten) {
    // A DjVu document whose name ends in .mp3, converted beside itself.
    const QString odd = makeDocument(QStringLiteral("talk.mp3"), {kBread});
    const QByteArray before = hash(odd);
    model->documents.add(odd);
    model->output.click(OutputOptions::BesideOriginal);
    RunOutcome r = run();
    EXPECT_TRUE(r.produced.isEmpty());
    EXPECT_EQ(hash(odd), before);
    EXPECT_TRUE(
        host.messages.last().endsWith(odd + " (its MP3 file would replace a listed document)"));

    // A folder standing where the result should go: the encoder cannot write it.
    model->documents.clear();
    model->documents.add(makeDocument(QStringLiteral("blocked.djvu"), {kBread}));
    model->output.click(OutputOptions::ToFolder);
    // A folder named like the result keeps the encoder from writing it.
    makeFolder(QStringLiteral("out/blocked.mp3"));
    r = run();
    EXPECT_TRUE(r.produced.isEmpty());
    EXPECT_TRUE(host.messages.last().endsWith("(the encoder wrote no MP3 file)"));
}

TEST_F(ConversionRunTest, OddPathsReachTheToolsUnchanged) {
    // The name starts with a dash and holds shell command-substitution syntax and quotes. Passed
    // to the tools unchanged, it must give an MP3 of the same name.
    const QString doc = makeDocument(
        QString::fromUtf8("-odd $(touch pwned) 'q\" \xc3\xa9t\xc3\xa9.djvu"),
        {QString::fromUtf8("Caf\xc3\xa9 \xe2\x80\x9cquotes\xe2\x80\x9d and don\xe2\x80\x99t.")});
    model->documents.add(doc);
    model->output.click(OutputOptions::BesideOriginal);
    const RunOutcome r = run();
    ASSERT_TRUE(r.complete()) << r.notProduced.join('\n').toStdString();
    EXPECT_EQ(
        r.produced,
        QStringList{path(QString::fromUtf8("-odd $(touch pwned) 'q\" \xc3\xa9t\xc3\xa9.mp3"))});
    // No pwned file in the working folder or the scratch root shows that no shell read the name.
    EXPECT_FALSE(QFile::exists(QStringLiteral("pwned")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("pwned"))));
}

TEST_F(ConversionRunTest, DuringARunTheSlidersAndASecondStartAreRefused) {
    model->documents.add(makeDocument(QStringLiteral("a.djvu"), {kLighthouse}));
    bool tried = false;
    RunOutcome nested;
    nested.ran = true;
    // On the first pump while saving, try to move the volume slider and start a second run.
    host.duringPump = [&] {
        if (!tried && model->form.savingInProgress()) {
            tried = true;
            model->volume.change(90);
            nested = ConversionRun(*model).PushButton2_Click();
        }
    };
    const RunOutcome r = run();
    EXPECT_TRUE(tried);
    EXPECT_FALSE(nested.ran) << "the second start returned at once";
    // The volume keeps the value it had, since the change was refused with a message.
    EXPECT_EQ(model->volume.value(), 20);
    EXPECT_EQ(host.messages,
              (QStringList{"You can not adjust because file is being saved now.", "Done."}));
    EXPECT_TRUE(r.complete());
    host.duringPump = nullptr;
    // The run has ended and the saving flag is clear, so the slider answers again.
    model->volume.change(90);
    EXPECT_EQ(model->volume.value(), 90) << "accepted after the run";
}

TEST_F(ConversionRunTest, TheVoiceListAnswersWhileAPieceIsSpoken) {
    QString page;
    for (int i = 0; i < 25; ++i) {
        page += QStringLiteral("This sentence keeps the engine busy for a while.\n");
    }
    model->documents.add(makeDocument(QStringLiteral("busy.djvu"),
                                      {page, page, page, page, page, page, page, page}));
    qint64 slowest = 0;
    int asked = 0;
    // Times a voice query on each pump while pieces are spoken.
    host.duringPump = [&] {
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(SpeechEngine::instance().voices().isEmpty());
        slowest = std::max(slowest, timer.elapsed());
        ++asked;
    };
    EXPECT_TRUE(run().complete());
    // More than five pumps show the run keeps pumping events while it speaks.
    EXPECT_GT(asked, 5);
    EXPECT_LT(slowest, 250) << "a handler run during speaking never waits for the piece";
}

TEST_F(ConversionRunTest, RealDocumentsFromTheCorpus) {
    const QString corpus = test::SharedCorpus();
    if (corpus.isEmpty()) {
        GTEST_SKIP() << "no shared corpus beside the checkout";
    }
    // A French OCR'd scan with accents and zone separators, a broken indirect document whose
    // index still reaches two pages, and scans with no text layer at all.
    const QString french = corpus + "/conquete_paix.djvu";
    const QString indirect = corpus + "/czech_indirect/index.djvu";
    const QStringList imageOnly{corpus + "/alice.djvu", corpus + "/test078C.djvu",
                                corpus + "/empty.djvu"};
    model->documents.add(french);
    model->documents.add(indirect);
    for (const QString& d : imageOnly) {
        model->documents.add(d);
    }
    model->rate.change(10);
    const RunOutcome r = run();
    // Only the two documents with text produce MP3s; the indirect one is named after its index
    // file.
    EXPECT_EQ(r.produced, (QStringList{outFolder + "/conquete_paix.mp3", outFolder + "/index.mp3"}))
        << r.notProduced.join('\n').toStdString();
    for (const QString& mp3 : r.produced) {
        EXPECT_GT(test::DecodeMp3(mp3).seconds(), 5.0) << mp3.toStdString();
    }
    for (const QString& d : imageOnly) {
        // Each image-only scan is reported as having no extractable text.
        EXPECT_TRUE(r.notProduced.join('\n').contains(d + " (no text could be extracted"));
    }
}

}  // namespace
}  // namespace pv
