// The command line's answers to faults in what it is given: damaged settings, wrong options, an
// output that cannot be written, a disk that is full. Each ends with the documented exit code
// (0 all made, 1 a failure, 2 usage), the reason on standard error even under --quiet, and one
// whole MP3 file or none; a damaged setting never makes a silent book.
#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <cerrno>
#include <cstring>
#include <functional>

#include "support/audio.h"
#include "support/scratch.h"

namespace pv {
namespace {

const QString kSentence = QStringLiteral(
    "The keeper climbed the stairs of the tower and lit the lamp for the ships at sea.");

// Runs the built pagevoice-cli in the scratch folders and checks its exit code, standard error,
// the output folder and the settings file.
class CliFaultTest : public test::ScratchTest {
  protected:
    // A code of -1 means the child did not exit normally, so a crash never matches an expected
    // code.
    struct Result {
        int code = -1;
        QString out, err;
    };
    void SetUp() override {
        ScratchTest::SetUp();
        out = makeFolder(QStringLiteral("out"));
        book = makeDocument(QStringLiteral("in/book.djvu"), {kSentence});
    }
    // A non-empty temp sets TEMP for the child; a non-empty standardOutput sends the child's
    // standard output to that file, and the returned out is then empty.
    Result cli(const QStringList& args, const QString& standardOutput = {},
               const QString& temp = {}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!temp.isEmpty()) {
            env.insert(QStringLiteral("TEMP"), temp);
        }
        p.setProcessEnvironment(env);
        if (!standardOutput.isEmpty()) {
            p.setStandardOutputFile(standardOutput);
        }
        p.start(test::BuildDir() + QStringLiteral("/pagevoice-cli"), args);
        // Conversions get up to 240 seconds before the wait fails.
        EXPECT_TRUE(p.waitForFinished(240000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    // Each call replaces the whole settings file, with the Pagevoice group header added.
    void settings(const QByteArray& lines) {
        writeFile(QStringLiteral("config/Brindlewood.ini"), "[Pagevoice]\n" + lines);
    }
    // Hidden files are listed too, so a leftover temporary file breaks the "one whole file or
    // none" checks.
    QStringList made() const {
        return QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QString out;
    QString book;
};

// Audible means louder than half the reference run; Silent means an RMS under 1.
enum class Made { Nothing, Audible, Silent };

TEST_F(CliFaultTest, EachFaultHasItsExitCodeItsReasonAndAWholeResultOrNone) {
    // The book at the default volume, for what "audible" means.
    ASSERT_EQ(cli({QStringLiteral("-o"), out, book}).code, 0);
    const double heard = test::Rms(test::DecodeMp3(out + QStringLiteral("/book.mp3")));
    ASSERT_GT(heard, 100.0);
    // %20 is the ini file's encoding of the space in "Output Folder"; the folder is given with a
    // trailing slash.
    const QByteArray outFolderLine = "Output%20Folder=" + out.toUtf8() + "/\n";
    const struct {
        const char* name;
        // setUp runs inside the loop, after the settings file is removed, so it writes that case's
        // settings and returns its arguments.
        std::function<QStringList()> setUp;  // the arguments
        int code;
        const char* told;  // a part of standard error
        Made result;
        // Empty means the child's standard output stays a pipe.
        QString standardOutput = {};
    } faults[] = {
        {"neither output mode stored",
         [&] {
             settings("Option1=False\nOption2=False\n");
             return QStringList{QStringLiteral("-o"), out, book};
         },
         0, "\"Option1\" and \"Option2\" (neither is selected)", Made::Audible},
        {"neither place stored",
         [&] {
             settings("Option3=False\nOption4=False\n" + outFolderLine);
             return QStringList{book};
         },
         0, "\"Option3\" and \"Option4\" (neither is selected)", Made::Audible},
        {"a volume that is a word",
         [&] {
             settings("Volume%20Level=loud\n");
             return QStringList{QStringLiteral("-o"), out, book};
         },
         0, "\"Volume Level\" (loud)", Made::Audible},
        {"a negative volume",
         [&] {
             settings("Volume%20Level=-5\n");
             return QStringList{QStringLiteral("-o"), out, book};
         },
         0, "\"Volume Level\" (-5)", Made::Audible},
        {"a volume in exponent form",
         [&] {
             settings("Volume%20Level=1e308\n");
             return QStringList{QStringLiteral("-o"), out, book};
         },
         0, "\"Volume Level\" (1e308)", Made::Audible},
        {"a volume that is bytes",
         [&] {
             settings("Volume%20Level=@ByteArray(loud)\n");
             return QStringList{QStringLiteral("-o"), out, book};
         },
         0, "\"Volume Level\" (not text)", Made::Audible},
        {"a volume of 0, chosen",
         [&] {
             // A volume of 0 that the user stored is honoured, so this book is whole but silent.
             settings("Volume%20Level=0\n");
             return QStringList{QStringLiteral("-o"), out, book};
         },
         0, "Done.", Made::Silent},
        {"an unknown option",
         [&] {
             // Usage errors exit with 2 and make nothing.
             return QStringList{QStringLiteral("--bogus"), QStringLiteral("-o"), out, book};
         },
         2, "pagevoice-cli: Unknown option 'bogus'", Made::Nothing},
        {"an option without its value",
         [&] {
             return QStringList{QStringLiteral("-o"), out, book, QStringLiteral("--volume")};
         },
         2, "pagevoice-cli: Missing value after '--volume'", Made::Nothing},
        {"the text printed into a full device",
         [&] {
             // Writing to /dev/full fails with ENOSPC; when the text is being printed, nothing
             // else is made, so the result is exit code 1 and no file.
             return QStringList{QStringLiteral("--print-text"), QStringLiteral("-o"), out, book};
         },
         1, "pagevoice-cli: cannot write the text to standard output: No space left on device",
         Made::Nothing, QStringLiteral("/dev/full")},
        {"the paths printed into a full device",
         [&] {
             // Here only the printing of the path fails; the MP3 was already made and stays, but
             // the exit code is 1.
             return QStringList{QStringLiteral("-o"), out, book};
         },
         1, "pagevoice-cli: cannot write to standard output: No space left on device",
         Made::Audible, QStringLiteral("/dev/full")},
        {"quiet, and the output folder cannot be made",
         [&] {
             // A plain file stands where a parent folder of the output folder should be, so the
             // folder cannot be created.
             writeFile(QStringLiteral("a-file"), "x");
             return QStringList{QStringLiteral("--quiet"), QStringLiteral("-o"),
                                path(QStringLiteral("a-file/missing")), book};
         },
         1, "pagevoice-cli: cannot make the folder", Made::Nothing},
        {"quiet, and one document is gone",
         [&] {
             // One missing document alongside a good one gives exit code 1, yet the good book is
             // still made.
             return QStringList{QStringLiteral("--quiet"), QStringLiteral("-o"), out,
                                path(QStringLiteral("in/gone.djvu")), book};
         },
         1, "gone.djvu (the file is missing or cannot be read)", Made::Audible},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.name);
        // The output folder and settings are reset before each case, so no case sees another's
        // files or settings.
        QDir(out).removeRecursively();
        makeFolder(QStringLiteral("out"));
        QFile::remove(iniFile());
        const QStringList args = f.setUp();
        // Read after setUp, so it compares against the settings this case wrote, or against no
        // file at all.
        const QByteArray before = readFile(QStringLiteral("config/Brindlewood.ini"));
        const Result r = cli(args, f.standardOutput);
        EXPECT_EQ(r.code, f.code) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(f.told))) << r.err.toStdString();
        // No case's error text may contain this request.
        EXPECT_FALSE(r.err.contains(QStringLiteral("Please email"))) << r.err.toStdString();
        EXPECT_EQ(readFile(QStringLiteral("config/Brindlewood.ini")), before)
            << "the user's settings are never changed";
        if (f.result == Made::Nothing) {
            EXPECT_EQ(made(), QStringList{});
            continue;
        }
        // Exactly one file, named book.mp3, with no temporary file beside it.
        ASSERT_EQ(made(), QStringList{QStringLiteral("book.mp3")});
        const test::Audio audio = test::DecodeMp3(out + QStringLiteral("/book.mp3"));
        EXPECT_GT(audio.seconds(), 2.0) << "whole";
        if (f.result == Made::Audible) {
            EXPECT_GT(test::Rms(audio), heard / 2) << "a damaged setting never silences";
        } else {
            EXPECT_LT(test::Rms(audio), 1.0) << "the volume the user chose";
        }
    }
}

// A disk too small for anything, as the private temporary folder or as the output folder: no
// MP3, the true reason on one plain line, and the user's settings as they were.
TEST_F(CliFaultTest, AFullDiskIsNamedAsTheReasonAndChangesNoSetting) {
    const QString full = makeFolder(QStringLiteral("full"));
    // A 16 KiB tmpfs needs root; without it the test is skipped rather than failed.
    if (::mount("tmpfs", full.toUtf8().constData(), "tmpfs", 0, "size=16k") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): " << std::strerror(errno);
    }
    // Detaches the mount when the test ends, including when an assertion ends it early.
    struct Unmount {
        QByteArray where;
        ~Unmount() { ::umount2(where.constData(), MNT_DETACH); }
    } unmount{full.toUtf8()};
    // The per-user folder is made ahead of time with owner-only permissions, ready as the private
    // temporary folder inside the tiny mount.
    makeFolder(QStringLiteral("full/pagevoice-%1").arg(::getuid()));
    QFile::setPermissions(path(QStringLiteral("full/pagevoice-%1").arg(::getuid())),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // 64 KiB cannot fit in 16 KiB, so this write is cut short and leaves the mount full.
    writeFile(QStringLiteral("full/filler"), QByteArray(64 * 1024, 'x'));  // cut short: full
    // Non-default values, so any rewrite of the settings file would show in the comparison.
    settings("Volume%20Level=55\nOption1=False\nOption2=True\n");
    const QByteArray before = readFile(QStringLiteral("config/Brindlewood.ini"));

    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "quiet" : "not quiet");
        QStringList args{QStringLiteral("-o"), out, book};
        if (quiet) {
            args.prepend(QStringLiteral("--quiet"));
        }
        // TEMP points at the full mount for this run.
        const Result r = cli(args, {}, full);
        // A full disk is expected to end with exit code 75.
        EXPECT_EQ(r.code, 75) << "a full disk may pass" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("extracted-part.txt: No space left on device")))
            << r.err.toStdString();
        // A failed write must not be reported as a document without text.
        EXPECT_FALSE(r.err.contains(QStringLiteral("no text could be extracted")));
        EXPECT_FALSE(r.err.contains(QStringLiteral("settings")))
            << "the settings were read as they are";
        EXPECT_EQ(made(), QStringList{});
        EXPECT_EQ(readFile(QStringLiteral("config/Brindlewood.ini")), before);
    }

    // A 12 KiB filler leaves part of the mount free, less than the joined MP3 needs; this run
    // keeps the usual temporary folder and writes its output into the mount.
    QFile::remove(path(QStringLiteral("full/filler")));
    writeFile(QStringLiteral("full/filler"), QByteArray(12 * 1024, 'x'));
    const Result output = cli({QStringLiteral("--quiet"), QStringLiteral("-o"), full, book});
    EXPECT_EQ(output.code, 75);
    EXPECT_TRUE(output.err.contains(QStringLiteral("pagevoice-cli: cannot write ") + full +
                                    QStringLiteral("/Joined.mp3: No space left on device\n")))
        << output.err.toStdString();
    EXPECT_FALSE(output.err.contains(QStringLiteral("Application Error")));
    // The failed write leaves no partial Joined.mp3 behind.
    EXPECT_FALSE(QFile::exists(full + QStringLiteral("/Joined.mp3")));
}

}  // namespace
}  // namespace pv
