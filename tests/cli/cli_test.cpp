/*
 * Runs the built pagevoice-cli and pagevoice programs as child processes, with the scratch folders
 * as home and settings. It checks what they print and what files they make: help and usage errors,
 * the voice list, conversion of small generated DjVu documents to MP3 files, printed text, page
 * ranges, resuming a killed batch, output names, progress lines and repeatable audio. Each test
 * makes its documents with the support helpers, runs the program through cli, which returns the
 * exit code and both streams, and then looks at the output folder. Settings files are written
 * before a run and compared with their bytes afterwards, which shows that command-line options are
 * never stored.
 */
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>

#include "support/audio.h"
#include "support/scratch.h"

namespace pv {
namespace {

// The command line, run as a user would run it, with the scratch folders as home and settings.
class CliTest : public test::ScratchTest {
  protected:
    struct Result {
        int code;
        QString out, err;
    };
    // A non-empty espeakData replaces ESPEAK_DATA_PATH for the child only; the speech-engine test
    // points it at an empty folder.
    Result cli(const QStringList& args, const QByteArray& espeakData = {}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!espeakData.isEmpty()) {
            env.insert(QStringLiteral("ESPEAK_DATA_PATH"), QString::fromUtf8(espeakData));
        }
        p.setProcessEnvironment(env);
        p.start(test::BuildDir() + QStringLiteral("/pagevoice-cli"), args);
        EXPECT_TRUE(p.waitForFinished(240000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
};

TEST_F(CliTest, FollowsTheUsualConventions) {
    const Result help = cli({QStringLiteral("--help")});
    EXPECT_EQ(help.code, 0);
    // Every option name must appear somewhere in the help text.
    for (const char* option : {"--each",          "--joined",
                               "--output-folder", "--beside",
                               "--voice",         "--volume",
                               "--rate",          "--period",
                               "--comma",         "--space",
                               "--number",        "--list-voices",
                               "--version",       "--keep-page-furniture",
                               "--skip-contents", "--print-text",
                               "--null",          "--skip-done",
                               "--pages",         "--language",
                               "--pronunciations"}) {
        EXPECT_TRUE(help.out.contains(QString::fromLatin1(option))) << option;
    }
    const Result version = cli({QStringLiteral("--version")});
    EXPECT_EQ(version.code, 0);
    EXPECT_TRUE(version.out.startsWith("pagevoice-cli "));

    // Each row must exit with 2 and print its text on standard error; "a.djvu" never needs to
    // exist, because the arguments are rejected first.
    const struct {
        QStringList args;
        const char* error;
    } usage[] = {
        {{}, "no documents"},
        {{"--rate", "11", "a.djvu"}, "--rate takes a whole number from -10 to 10"},
        {{"--volume", "loud", "a.djvu"}, "--volume"},
        {{"--period", "4", "a.djvu"}, "--period"},
        {{"--each", "--joined", "a.djvu"}, "exclude each other"},
        {{"--language", "klingon", "a.djvu"}, "--language takes a language code"},
        {{"--voice", "no such voice", "a.djvu"}, "no such voice"},
        {{"--voice", "No Such Voice", "a.djvu"}, "no such voice"},
        {{"--voice", "9999", "a.djvu"}, "no such voice"},
        {{"--pages", "3-1", "a.djvu"}, "--pages takes page numbers and ranges"},
        {{"--pages", "", "a.djvu"}, "--pages takes"},
    };
    for (const auto& u : usage) {
        const Result r = cli(u.args);
        EXPECT_EQ(r.code, 2) << u.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(u.error))) << r.err.toStdString();
    }
}

TEST_F(CliTest, ListsTheVoicesMarkingTheSelectedOne) {
    const Result r = cli({QStringLiteral("--list-voices")});
    EXPECT_EQ(r.code, 0);
    // More than ten lines, and exactly one '*', the mark of the selected voice.
    EXPECT_GT(r.out.count(u'\n'), 10);
    EXPECT_EQ(r.out.count(u'*'), 1);
    EXPECT_TRUE(r.out.contains(QRegularExpression(
        QStringLiteral("\\* +0  Automatic \\(the language of each document\\)"))))
        << "the default";
    EXPECT_TRUE(r.out.contains(QRegularExpression(QStringLiteral("\\d+  eSpeak NG German\n"))));
    EXPECT_TRUE(
        r.out.contains(QRegularExpression(QStringLiteral("\\d+  Flite rms \\(English, US\\)"))));
}

TEST_F(CliTest, ConvertsDocumentsWithoutChangingTheUsersSettings) {
    const QString a = path(QStringLiteral("in/a b.djvu"));
    QDir().mkpath(path(QStringLiteral("in")));
    test::MakeDjvu(a, {QStringLiteral("Hello from the command line.")});
    const QString out = makeFolder(QStringLiteral("out"));
    // Writes a known volume through QSettings, so the file exists and its bytes can be compared
    // after the run.
    QSettings(iniFile(), QSettings::IniFormat)
        .setValue(QStringLiteral("Pagevoice/Volume Level"), "55");
    const QByteArray before = readFile(iniFile());

    // --rate and --period are given here, and the check at the end shows neither reaches the
    // settings file.
    const Result r =
        cli({QStringLiteral("--each"), QStringLiteral("-o"), out, QStringLiteral("--rate"),
             QStringLiteral("5"), QStringLiteral("--period"), QStringLiteral("3"), a});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The space in the document's name is kept in the MP3's name.
    EXPECT_EQ(r.out, out + "/a b.mp3\n");
    EXPECT_TRUE(r.err.contains("Converting a b.djvu (document 1 of 1)\n")) << r.err.toStdString();
    EXPECT_TRUE(
        r.err.trimmed().endsWith("Done.\n\nMP3 files made:\n" + out +
                                 QString::fromUtf8("/a b.mp3 — language not recognised, eSpeak NG "
                                                   "English (Great Britain) (the fallback voice), "
                                                   "no chapters")))
        << r.err.toStdString();
    EXPECT_GT(test::DecodeMp3(out + "/a b.mp3").seconds(), 1.0);
    EXPECT_EQ(readFile(iniFile()), before) << "options given on the command line are not stored";

    // --beside puts a b.mp3 next to its document; the missing second document makes the exit code
    // 1 without stopping the first.
    const Result missing =
        cli({QStringLiteral("--beside"), a, path(QStringLiteral("in/gone.djvu"))});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains("gone.djvu (the file is missing or cannot be read)"));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("in/a b.mp3"))));
}

TEST_F(CliTest, NulSeparatedPathsAndNamesThatAreNotUtf8) {
    const QString a = makeDocument(QStringLiteral("in/a.djvu"), {QStringLiteral("First one.")});
    const QString b = makeDocument(QStringLiteral("in/b c.djvu"), {QStringLiteral("Second.")});
    const QString out = makeFolder(QStringLiteral("out"));
    // With --null, each path printed is followed by a NUL character instead of a newline.
    const Result r = cli({QStringLiteral("--null"), QStringLiteral("-o"), out, a, b});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, out + "/a.mp3" + QChar(0) + out + "/b c.mp3" + QChar(0));

    // A name whose bytes are not UTF-8 reaches the program only through a shell.
    QFile::copy(a, path(QStringLiteral("in/latin.djvu")));
    // The new name ends in a byte that is not valid UTF-8. A QString cannot carry it as an
    // argument, so the name is built by a shell.
    const QByteArray odd = QFile::encodeName(path(QStringLiteral("in/"))) + "caf\xe9.djvu";
    ASSERT_EQ(::rename(QFile::encodeName(path(QStringLiteral("in/latin.djvu"))).constData(),
                       odd.constData()),
              0);
    QProcess p;
    // In the shell, $0 is the program, $1 the output folder and $2 the name's prefix; printf
    // appends the raw byte and ".djvu".
    p.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                   QStringLiteral("exec \"$0\" -o \"$1\" \"$(printf '%s' \"$2\")"
                                                  "$(printf '\\351').djvu\""),
                                   test::BuildDir() + QStringLiteral("/pagevoice-cli"), out,
                                   path(QStringLiteral("in/caf"))});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // Exit code 1, with the name reported as not valid UTF-8 rather than as a missing file.
    EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("(its name is not valid UTF-8)")) << err.toStdString();
    EXPECT_FALSE(err.contains("missing")) << err.toStdString();
}

TEST_F(CliTest, PrintTextShowsWhatWouldBeSpokenAndMakesNoAudio) {
    const QString head = QStringLiteral("THE KEEPER");
    // Three pages, each with the same capitalised head and a page number (1 to 3) as its last
    // line; "pack-" is split across a line break.
    const QString doc = makeDocument(
        QStringLiteral("in/book.djvu"),
        {head + "\nShe climbed the stairs and lit the pack-\naged lamp. It was\n1",
         head + "\n-7.5 degrees, l\u2019air \u00e9tait froid.\n2", head + "\nThe end.\n3"});
    const QString out = makeFolder(QStringLiteral("out"));
    const Result r = cli({QStringLiteral("--print-text"), QStringLiteral("--period"),
                          QStringLiteral("1"), QStringLiteral("-o"), out, doc});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The head and page numbers are dropped, "pack-" and "aged" are joined into one word, the line
    // break inside a page becomes a space, and the curly apostrophe becomes a straight one. With
    // --period 1, each sentence-ending period is followed by ",,", and each page's line ends in a
    // space.
    EXPECT_EQ(r.out,
              QString::fromUtf8("She climbed the stairs and lit the packaged lamp.,, It was \n"
                                "-7.5 degrees, l'air \xc3\xa9tait froid.,, \n"
                                "The end.,, \n"));
    EXPECT_TRUE(QDir(out).isEmpty()) << "no audio";

    // With --keep-page-furniture the head and page numbers stay; --period 0 adds no commas after
    // sentence ends.
    const Result kept =
        cli({QStringLiteral("--print-text"), QStringLiteral("--keep-page-furniture"),
             QStringLiteral("--period"), QStringLiteral("0"), doc});
    // A head in capitals is read in sentence case, so its words are not spelled as acronyms.
    EXPECT_EQ(kept.out.count(QStringLiteral("The keeper \n")), 3) << kept.out.toStdString();
    EXPECT_TRUE(kept.out.contains(QStringLiteral("\n2 \n")));
}

TEST_F(CliTest, WordsAreSaidAsTheUsersListsSay) {
    // The language's own list for English.
    writeFile(QStringLiteral("config/pagevoice/pronunciations/en.txt"),
              "# the language's list\nkeeper = keep er\nlamp = lantern\n");
    // The user's file gives "lamp" a different reading; the expected output shows it wins, while
    // "keeper" still comes from the language's list.
    const QString mine = writeFile(QStringLiteral("mine.txt"), "lamp = light\n");
    const QString doc = makeDocument(QStringLiteral("book.djvu"),
                                     {"The keeper climbed the stairs and lit the lamp."});
    const Result r = cli({QStringLiteral("--print-text"), QStringLiteral("--language"),
                          QStringLiteral("en"), QStringLiteral("--pronunciations"), mine, doc});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(
        r.out.startsWith(QStringLiteral("The keep er climbed the stairs and lit the light.")))
        << r.out.toStdString();
    // A pronunciations file that cannot be read is a usage error: exit code 2.
    const Result missing = cli({QStringLiteral("--print-text"), QStringLiteral("--pronunciations"),
                                path(QStringLiteral("none.txt")), doc});
    EXPECT_EQ(missing.code, 2);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("cannot read the pronunciations file")));
}

TEST_F(CliTest, AnUnsafeTemporaryFolderIsRefused) {
    const QString elsewhere = makeFolder(QStringLiteral("elsewhere"));
    // The per-user temporary folder name is made a symbolic link to another folder before the
    // program runs.
    const QString t = path(QStringLiteral("tmp/pagevoice-%1").arg(::getuid()));
    ASSERT_EQ(::symlink(elsewhere.toUtf8().constData(), t.toUtf8().constData()), 0);
    const Result r = cli({QStringLiteral("--quiet"), QStringLiteral("x.djvu")});
    // The refusal comes before x.djvu, which does not exist, is even looked at.
    EXPECT_EQ(r.code, 1) << "a failure, not a usage error";
    EXPECT_TRUE(r.err.startsWith("pagevoice-cli: ")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("cannot be used safely: it is a symbolic link"))
        << r.err.toStdString();
    EXPECT_TRUE(QDir(elsewhere).isEmpty()) << "nothing was written through the link";
}

TEST_F(CliTest, WithoutAUsableSpeechEngineItSaysSoAndFails) {
    // An empty data folder gives the speech engine no voices.
    const Result r =
        cli({QStringLiteral("x.djvu")}, makeFolder(QStringLiteral("nothing")).toUtf8());
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("No voices found within the eSpeak NG speech engine."));
}

TEST_F(CliTest, PagesLimitWhatIsRead) {
    const QString doc = path(QStringLiteral("three.djvu"));
    // "1,3-" is page 1 plus the open range from 3 to the end, so of three pages only "Beta" is
    // left out.
    test::MakeDjvu(doc,
                   {QStringLiteral("Alpha."), QStringLiteral("Beta."), QStringLiteral("Gamma.")});
    const Result r = cli(
        {QStringLiteral("--print-text"), QStringLiteral("--pages"), QStringLiteral("1,3-"), doc});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Alpha")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("Beta"));
    EXPECT_TRUE(r.out.contains("Gamma"));
}

TEST_F(CliTest, ABatchKilledPartWayIsResumedWhereItStopped) {
    const QString out = makeFolder(QStringLiteral("out"));
    QStringList documents;
    for (const char* name : {"one", "two", "three"}) {
        const QString doc = path(QString::fromLatin1(name) + QStringLiteral(".djvu"));
        test::MakeDjvu(doc, {QStringLiteral("The keeper climbed the stairs of the tower, and "
                                            "she lit the lamp and watched the sea all night.")});
        documents << doc;
    }
    // --jobs 1 makes the documents one at a time, in order, so the first path printed is
    // one.mp3's.
    const QStringList args = QStringList{QStringLiteral("--each"), QStringLiteral("--skip-done"),
                                         QStringLiteral("-o"),     out,
                                         QStringLiteral("--jobs"), QStringLiteral("1")} +
                             documents;
    // Killed without warning once it says the first MP3 is in place (each path is written as
    // soon as its file is whole), while the second is being made.
    QProcess batch;
    batch.start(test::BuildDir() + QStringLiteral("/pagevoice-cli"), args);
    ASSERT_TRUE(batch.waitForStarted());
    QByteArray written;
    // Polls in 5 ms steps until the first full line has arrived, or the child has ended.
    while (!written.contains('\n') && batch.state() == QProcess::Running) {
        batch.waitForReadyRead(5);
        written += batch.readAllStandardOutput();
    }
    // Killed at once, with no chance to tidy up.
    batch.kill();
    batch.waitForFinished();
    // The first path, and nothing more, was printed before the kill.
    ASSERT_EQ(written, (out + "/one.mp3\n").toUtf8());
    ASSERT_TRUE(QFile::exists(out + "/one.mp3"));
    ASSERT_FALSE(QFile::exists(out + "/two.mp3")) << "killed before the second was finished";
    const QDateTime firstMade = QFileInfo(out + "/one.mp3").lastModified();

    // The same arguments again: one.mp3 is listed as left as it is, and only two and three are
    // made.
    const Result again = cli(args);
    EXPECT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_EQ(again.out, out + "/two.mp3\n" + out + "/three.mp3\n") << "only the rest is made";
    EXPECT_TRUE(again.err.contains("left as they are:\n" + out + "/one.mp3 (no chapters)"))
        << again.err.toStdString();
    // one.mp3 was not rewritten.
    EXPECT_EQ(QFileInfo(out + "/one.mp3").lastModified(), firstMade);

    const QDateTime thirdMade = QFileInfo(out + "/three.mp3").lastModified();
    // With every MP3 in place, a third run prints no path and leaves the files' times alone.
    const Result third = cli(args);
    EXPECT_EQ(third.code, 0);
    EXPECT_EQ(third.out, "") << "a third run touches nothing";
    EXPECT_EQ(QFileInfo(out + "/three.mp3").lastModified(), thirdMade);
}

TEST_F(CliTest, ALaterRunKeepsAnotherBooksMp3AndNamesItsOwn) {
    const QString out = makeFolder(QStringLiteral("out"));
    // Two documents with the same file name in different folders, converted into one output
    // folder.
    const QString a = makeDocument(QStringLiteral("a/book.djvu"), {QStringLiteral("The lamp.")});
    const QString b = makeDocument(QStringLiteral("b/book.djvu"), {QStringLiteral("The sea.")});
    ASSERT_EQ(cli({QStringLiteral("-o"), out, a}).code, 0);
    const QByteArray first = readFile(QStringLiteral("out/book.mp3"));

    // The second book's MP3 gets " (2)" so the first book's file is not overwritten.
    const QString second = out + QStringLiteral("/book (2).mp3");
    const Result later = cli({QStringLiteral("-o"), out, b});
    EXPECT_EQ(later.code, 0) << later.err.toStdString();
    EXPECT_EQ(later.out, second + u'\n');
    EXPECT_TRUE(later.err.contains("MP3 files made:\n" + second)) << later.err.toStdString();
    EXPECT_TRUE(later.err.contains(b + " -> " + second));
    EXPECT_EQ(readFile(QStringLiteral("out/book.mp3")), first) << "the other book's is kept";

    // With --skip-done, b finds its own earlier result under the " (2)" name and makes nothing
    // new.
    const Result skipped = cli({QStringLiteral("--skip-done"), QStringLiteral("-o"), out, b});
    EXPECT_EQ(skipped.out, "") << "its own earlier result is found under its number";
    EXPECT_TRUE(skipped.err.contains("left as they are:\n" + second)) << skipped.err.toStdString();

    // The same two books joined in the other order are another audiobook, so they get another
    // name.
    const Result joined = cli({QStringLiteral("--joined"), QStringLiteral("-o"), out, a, b});
    const Result other = cli({QStringLiteral("--joined"), QStringLiteral("-o"), out, b, a});
    EXPECT_EQ(joined.out, out + "/Joined.mp3\n");
    EXPECT_EQ(other.out, out + "/Joined (2).mp3\n") << "another order is another audiobook";
}

TEST_F(CliTest, QuietPrintsOnlyThePathsAndATerminalGetsOneLineInPlace) {
    const QString out = makeFolder(QStringLiteral("out"));
    const QString doc = path(QStringLiteral("tale.djvu"));
    QStringList pages;
    for (const char* ship : {"Ada", "Bea", "Cora", "Dora", "Eva", "Flora"}) {
        pages << QStringLiteral(
                     "The keeper climbed the stairs and lit the lamp. She watched "
                     "the sea until the morning came, and the %1 went by in the "
                     "grey light.")
                     .arg(QString::fromLatin1(ship));
    }
    test::MakeDjvu(doc, pages);
    // --quiet prints only the MP3 paths on standard output and leaves standard error empty.
    const Result quiet = cli({QStringLiteral("--quiet"), QStringLiteral("-o"), out, doc});
    EXPECT_EQ(quiet.code, 0);
    EXPECT_EQ(quiet.out, out + "/tale.mp3\n");
    EXPECT_EQ(quiet.err, "");

    // Not a terminal (this pipe): plain lines that say what is being done.
    const Result piped = cli({QStringLiteral("-o"), out, doc});
    EXPECT_TRUE(piped.err.contains("Converting tale.djvu (document 1 of 1)\n"));
    // Progress arrives as whole lines such as "[1/1] 40%", with no carriage returns.
    EXPECT_TRUE(piped.err.contains(QRegularExpression(QStringLiteral("\n\\[1/1\\] \\d+%"))))
        << piped.err.toStdString();
    EXPECT_FALSE(piped.err.contains("Please do not click"));
    EXPECT_FALSE(piped.err.contains('\r'));

    // On a terminal (script gives the program one): the line is rewritten in place, and ends
    // before the final message.
    QProcess terminal;
    // script gives the program a pseudo-terminal: -q quiet, -e its exit code, -f flush at once, -c
    // the command; the typescript goes to /dev/null and the screen comes out on standard output.
    terminal.start(QStringLiteral("script"),
                   {QStringLiteral("-qefc"),
                    QStringLiteral("'%1' -o '%2' '%3'")
                        .arg(test::BuildDir() + QStringLiteral("/pagevoice-cli"), out, doc),
                    QStringLiteral("/dev/null")});
    ASSERT_TRUE(terminal.waitForFinished(120000));
    const QString screen = QString::fromUtf8(terminal.readAllStandardOutput());
    EXPECT_EQ(terminal.exitCode(), 0) << screen.toStdString();
    // Each rewrite starts with a carriage return and the erase-line escape, so the old progress
    // text is cleared.
    EXPECT_TRUE(screen.contains("\r\x1b[K[1/1] tale.djvu  ")) << screen.toStdString();
    EXPECT_TRUE(screen.contains(QRegularExpression(QStringLiteral("tale\\.djvu  (\\d\\d?|100)%"))))
        << "the share done is shown";
    EXPECT_TRUE(screen.contains("\r\x1b[K" + out + "/tale.mp3")) << "the line is cleared first";
    // A percentage is never followed by the path on the same line.
    EXPECT_FALSE(screen.contains(QRegularExpression(QStringLiteral("%[^\r\n]*/tale\\.mp3"))))
        << "no path run onto the progress line";
    EXPECT_TRUE(screen.contains("\nDone.")) << screen.toStdString();
    EXPECT_FALSE(screen.contains("Processing file 1 of 1.. Please"))
        << "no line per tick on a terminal";
}

TEST_F(CliTest, TheWindowProgramWithoutADisplayAnswersHelpAndSaysWhereToTurn) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without these three variables the window program has no display to open.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        env.remove(QString::fromLatin1(name));
    }
    // Runs the window program rather than the command line; a crash gives -1.
    const auto run = [&](const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(test::BuildDir() + QStringLiteral("/pagevoice"), args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return Result{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                      QString::fromUtf8(p.readAllStandardOutput()),
                      QString::fromUtf8(p.readAllStandardError())};
    };
    const Result version = run({QStringLiteral("--version")});
    EXPECT_EQ(version.code, 0);
    EXPECT_TRUE(version.out.startsWith("pagevoice 0.")) << version.out.toStdString();
    const Result help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains("DOCUMENT")) << help.out.toStdString();
    const Result window = run({});
    // Exit code 1 and a hint pointing to pagevoice-cli, not an abort from the toolkit.
    EXPECT_EQ(window.code, 1) << "an ordinary failure, not the toolkit's abort";
    EXPECT_TRUE(window.err.contains("no display")) << window.err.toStdString();
    EXPECT_TRUE(window.err.contains("pagevoice-cli"));
}

TEST_F(CliTest, EachRunGivesTheSameAudioAndALanguageCanBeForced) {
    const QString book = path(QStringLiteral("in/book.djvu"));
    QDir().mkpath(path(QStringLiteral("in")));
    test::MakeDjvu(book, {QStringLiteral("Der Wärter stieg jeden Abend die lange Treppe hinauf.\n"
                                         "Oben zündete er die Lampe an und sah über das Meer.\n"
                                         "Die Schiffe fuhren weit draußen vorbei, und niemand "
                                         "wusste, dass er dort wachte.\nIm Winter war der Wind "
                                         "so kalt, dass ihm die Hände froren.")});
    const QString out = makeFolder(QStringLiteral("out"));
    const auto mp3 = [&] { return readFile(QStringLiteral("out/book.mp3")); };
    // The automatic voice finds German in the text and picks the German eSpeak NG voice.
    const Result first =
        cli({QStringLiteral("--voice"), QStringLiteral("auto"), QStringLiteral("-o"), out, book});
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    EXPECT_TRUE(first.err.contains(QString::fromUtf8("book.mp3 — German, eSpeak NG German")))
        << first.err.toStdString();
    const QByteArray made = mp3();
    // Two more runs must give exactly the same bytes as the first.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(cli({QStringLiteral("-o"), out, book}).code, 0);
        EXPECT_EQ(mp3(), made) << "run " << i + 2;
    }
    // Forcing Russian changes the voice, and with it the audio's bytes.
    const Result forced =
        cli({QStringLiteral("--language"), QStringLiteral("ru"), QStringLiteral("-o"), out, book});
    ASSERT_EQ(forced.code, 0) << forced.err.toStdString();
    EXPECT_TRUE(forced.err.contains(QString::fromUtf8("book.mp3 — Russian, eSpeak NG Russian")))
        << forced.err.toStdString();
    EXPECT_NE(mp3(), made);
}

// A check box ticked in the window can be turned off for one run, and on again.
TEST_F(CliTest, EachCheckBoxHasAnOptionForEitherState) {
    const QString book = makeDocument(QStringLiteral("in/book.djvu"), {QStringLiteral("Short.")});
    const QString out = makeFolder(QStringLiteral("out"));
    // The setting is stored as ticked, so the second plain run below skips the book.
    QSettings(iniFile(), QSettings::IniFormat)
        .setValue(QStringLiteral("Pagevoice/Skip Finished Documents"), "True");
    ASSERT_EQ(cli({QStringLiteral("-o"), out, book}).code, 0);
    const QDateTime made = QFileInfo(out + QStringLiteral("/book.mp3")).lastModified();
    const Result skipped = cli({QStringLiteral("-o"), out, book});
    EXPECT_TRUE(skipped.err.contains(QStringLiteral("already made"))) << skipped.err.toStdString();
    // --no-skip-done overrides the stored setting for this run only, so the book is made again
    // with a new modification time.
    const Result again = cli({QStringLiteral("--no-skip-done"), QStringLiteral("-o"), out, book});
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.out, out + QStringLiteral("/book.mp3\n")) << "converted again";
    EXPECT_NE(QFileInfo(out + QStringLiteral("/book.mp3")).lastModified(), made);

    // Each check box has an on and an off option; giving both in one run is a usage error, exit
    // code 2.
    const struct {
        const char* on;
        const char* off;
    } pairs[] = {{"--skip-done", "--no-skip-done"},
                 {"--skip-contents", "--keep-contents"},
                 {"--keep-page-furniture", "--skip-page-furniture"},
                 {"--even-loudness", "--no-even-loudness"}};
    for (const auto& pair : pairs) {
        const Result both = cli({QString::fromLatin1(pair.on), QString::fromLatin1(pair.off),
                                 QStringLiteral("-o"), out, book});
        EXPECT_EQ(both.code, 2) << pair.on;
        EXPECT_TRUE(both.err.contains(QStringLiteral("exclude each other"))) << pair.on;
    }
}

}  // namespace
}  // namespace pv
