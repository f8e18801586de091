/*
 * Runs the document-facts helper program as a separate process on DjVu files made in the scratch
 * folder, and checks its tab-separated output and its exit status. run() starts the program and
 * waits up to two minutes; if the program is still running it is killed and a default Run is
 * returned. Otherwise run() records whether the program ended abnormally, its exit code and its
 * standard output. The first test checks every fact line for a small two-page book, plus the
 * statuses for no arguments and for an absent file. The second test feeds fifty corrupted copies
 * and accepts only a clean status.
 */
#include "helpers/djvuinfo/djvu_info_program.h"

#include <QFile>
#include <QProcess>
#include <random>

#include "core/external_tools.h"
#include "core/program_folder.h"
#include "support/scratch.h"

namespace pv {
namespace {

class DjvuInfoProgramTest : public test::ScratchTest {
  protected:
    // The defaults describe a run that never finished, crashed and with status -1, so a killed
    // hang fails every check made on it.
    struct Run {
        bool crashed = true;
        int exitCode = -1;
        QByteArray output;
    };
    Run run(const QStringList& arguments) {
        QProcess p;
        p.start(HelperProgram(kDocumentFactsProgram), arguments);
        // Generous: a hang fails the test instead of holding up the whole run.
        EXPECT_TRUE(p.waitForFinished(120000)) << arguments.join(u' ').toStdString();
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
            return {};
        }
        // crashed is true when QProcess reports CrashExit, for example on a signal, in which case
        // the exit code is not meaningful.
        return {p.exitStatus() != QProcess::NormalExit, p.exitCode(), p.readAllStandardOutput()};
    }
};

TEST_F(DjvuInfoProgramTest, PrintsOneFactALineWithItsFieldsEscaped) {
    const QString book =
        makeDocument(QStringLiteral("-dash.djvu"), {QStringLiteral("One."), QStringLiteral("-")});
    // Tab, backslash and newline escapes in the titles must come back as escapes rather than raw
    // characters, so that each fact stays on one line.
    test::SetOutlineAndMetadata(
        book, "(bookmarks (\"Tab\\there\" \"#2\" (\"Back\\\\slash\\nline\" \"#1\")))",
        "Title \"A\\tB\"\nAuthor \"C\"\n");
    const Run r = run({book});
    ASSERT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 0);
    // The metadata come in the library's order, which is no promise: they are compared as a set.
    QStringList lines = QString::fromUtf8(r.output).split(u'\n');
    QStringList meta;
    // The meta lines are pulled out so that the remaining lines can be compared as one exact
    // string.
    lines.removeIf([&meta](const QString& line) {
        if (line.startsWith(QStringLiteral("meta\t"))) {
            meta.append(line);
            return true;
        }
        return false;
    });
    meta.sort();
    EXPECT_EQ(meta, (QStringList{"meta\tAuthor\tC", "meta\tTitle\tA\\tB"}));
    // Expected: bundled type, two pages, each page's id twice with an empty title, text only on
    // page 1 (page 2 was made from "-"), outline entries at depth 0 then 1, then end.
    EXPECT_EQ(lines.join(u'\n'),
              QStringLiteral("type\tbundled\npages\t2\n"
                             "page\t1\tp1.djvu\tp1.djvu\t\npage\t2\tp2.djvu\tp2.djvu\t\n"
                             "text\t1\tyes\ntext\t2\tnone\n"
                             "outline\t0\tTab\\there\t#2\noutline\t1\tBack\\\\slash\\nline\t#1\n"
                             "end\n"));

    // No arguments is a usage error with status 2; an absent file gives status 1 and writes
    // nothing to standard output.
    const Run usage = run({});
    EXPECT_FALSE(usage.crashed);
    EXPECT_EQ(usage.exitCode, 2);
    const Run missing = run({path(QStringLiteral("absent.djvu"))});
    EXPECT_FALSE(missing.crashed);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.output.isEmpty());
}

// A fixed-seed sample of the mutation loop the program was hardened with: flipped, cut and
// doubled bytes must end it with a status, never a crash or a hang.
TEST_F(DjvuInfoProgramTest, MutatedDocumentsEndWithAStatusNeverACrash) {
    const QString original =
        makeDocument(QStringLiteral("small.djvu"),
                     {QStringLiteral("One."), QStringLiteral("-"), QStringLiteral("Three.")});
    test::SetOutlineAndMetadata(
        original, "(bookmarks (\"A\" \"#1\" (\"B\" \"#2\" (\"C\" \"#3\"))) (\"D\" \"#p2.djvu\"))",
        "Title \"Small\"\n");
    QFile in(original);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    // A fixed seed makes the fifty mutations the same on every run, so a failing round can be
    // reproduced from its number.
    std::mt19937 random(20240613);
    // Gives 0 to n-1. n must be above zero, or the modulo divides by zero.
    const auto below = [&random](qsizetype n) {
        return static_cast<qsizetype>(random() % static_cast<std::uint32_t>(n));
    };
    for (int round = 0; round < 50; ++round) {
        QByteArray mutated = bytes;
        // round % 3 picks the kind of damage; for example, round 5 falls to the default and, being
        // odd, doubles a piece, while round 2 truncates.
        switch (round % 3) {
            case 0:  // a few bytes anywhere
                // Between 1 and 8 bytes; for example, round 9 makes 1 + 9 % 8 = 2 flips.
                for (int flips = 1 + round % 8; flips > 0; --flips) {
                    mutated[below(mutated.size())] = static_cast<char>(random());
                }
                break;
            case 1:  // a chunk's length or name, within the first few hundred bytes
                // Limited to the first 400 bytes, or to the whole file if it is shorter.
                mutated[below(std::min<qsizetype>(mutated.size(), 400))] =
                    static_cast<char>(random());
                break;
            default:  // cut short, or a piece doubled
                if (round % 2 == 0) {
                    mutated.truncate(below(mutated.size()));
                } else {
                    const qsizetype at = below(mutated.size());
                    // Copies 1 to 64 bytes starting at at and inserts them at the same place, so
                    // that piece appears twice; near the end, mid returns fewer bytes.
                    mutated.insert(at, mutated.mid(at, 1 + below(64)));
                }
        }
        const QString file = writeFile(QStringLiteral("mutated-%1.djvu").arg(round), mutated);
        const Run r = run({file});
        EXPECT_FALSE(r.crashed) << "round " << round;
        // Only 0 or 1 is accepted; 2, the usage status seen above, would mean a readable path was
        // refused as an argument.
        EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << "round " << round;
        if (r.exitCode == 0) {
            // A zero status must come with the whole report, ending in its end line rather than
            // cut off.
            EXPECT_TRUE(r.output.endsWith("end\n")) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace pv
