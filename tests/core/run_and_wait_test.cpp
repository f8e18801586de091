/*
 * Runs real child programs (true, sh, sleep, touch) through RunAndWait with a ScriptedHost that
 * counts event pumps, and checks exit codes, the kept tail of standard error, stops, argument
 * passing and what a ProgressModel shows while waiting. CountingTicker takes the place of the wait
 * loop's ticking: each tick it records the bar and, at a set count, kills the child, so a
 * 60-second sleep ends at once with exit code -1. CreepValue is checked alone against worked
 * numbers, and the bar tests then find the same numbers tick by tick.
 */
#include "core/run_and_wait.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <csignal>

#include "core/child_process.h"
#include "core/progress_model.h"
#include "core/stop_request.h"
#include "support/scratch.h"
#include "support/scripted_host.h"

namespace pv {
namespace {

// Counts ticks without waiting; kills the real child after `ticks` ticks and records what the
// bar showed at each tick.
class CountingTicker : public WaitTicker {
  public:
    // ticks is the tick on which the child is killed; bar may be null, and then nothing is
    // recorded.
    CountingTicker(int ticks, ProgressModel* bar) : ticks_(ticks), bar_(bar) {}
    bool tick(ChildProcess& child) override {
        // Nothing is recorded on the first call, so each entry is what RunAndWait left on the bar
        // after the previous tick, which is why texts[k] belongs to tick k + 1.
        if (bar_ != nullptr && count_ > 0) {
            texts.append(bar_->text());
            values.append(bar_->value());
        }
        // Killing before returning true ends the wait after exactly ticks ticks, whatever the
        // child's own timing.
        if (++count_ >= ticks_) {
            child.kill();
            return true;
        }
        // A zero timeout only polls, so the loop keeps ticking until the child ends or the count
        // is reached.
        return child.waitForEnd(0);
    }
    QStringList texts;  // texts[k] is the bar's text after tick k + 1
    // values[k] pairs with texts[k]: the bar's value after tick k + 1.
    QList<double> values;

  private:
    int ticks_;
    ProgressModel* bar_;
    int count_ = 0;
};

// From tick 50 the value is the start; each further 150 ticks adds one step until the cap holds
// it. For start 20 and step 2: tick 200 gives 22, tick 350 gives 24, and tick 50 + 150 * 9 = 1400
// would give 20 + 18 = 38, which is the cap, so tick 3050 stays at 38.
TEST(RunAndWait, CreepStepsAndCapsFollowTheWorkedExamples) {
    struct Case {
        int start, files;
        QList<std::pair<int, double>> tickValue;
    };
    const Case cases[] = {
        // Start 20 with 5 files: step 2, cap 38.
        {20, 5, {{50, 20}, {200, 22}, {350, 24}, {50 + 150 * 9, 38}, {50 + 150 * 20, 38}}},
        // No file count: step 10, cap 90.
        {0, 0, {{50, 0}, {200, 10}, {50 + 150 * 9, 90}, {50 + 150 * 12, 90}}},
        // Four files: 2.5 rounds to 2; cap round(25 + 40 - 2) = 63.
        {40, 4, {{200, 42}, {50 + 150 * 30, 63}}},
    };
    for (const Case& c : cases) {
        for (const auto& [tick, value] : c.tickValue) {
            EXPECT_DOUBLE_EQ(CreepValue(tick, c.start, c.files), value)
                << "start " << c.start << " files " << c.files << " tick " << tick;
        }
    }
}

TEST(RunAndWait, AQuickToolNeverShowsTheWaitingText) {
    test::ScriptedHost host;
    ProgressModel bar;
    QStringList seen;
    // Every change is recorded, so even a waiting text that was set and then put back would show
    // up here.
    QObject::connect(&bar, &ProgressModel::textChanged, [&](const QString& t) { seen << t; });
    EXPECT_EQ(
        RunAndWait(host, QStringLiteral("true"), {}, WaitProgress::OnBar(&bar, QString(), 0, 0))
            .exitCode,
        0);
    EXPECT_EQ(bar.text(), "Progress Bar");
    // The bar already shows the status passed to OnBar below, so putting it back would change
    // nothing visible.
    bar.setText(QStringLiteral("Processing: a.djvu"));
    seen.clear();
    EXPECT_EQ(
        RunAndWait(host, QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")},
                   WaitProgress::OnBar(&bar, QStringLiteral("Processing: a.djvu"), 20, 5))
            .exitCode,
        3);
    // Not a single textChanged: the waiting text was never set and the status was never rewritten.
    EXPECT_TRUE(seen.isEmpty()) << seen.join('|').toStdString();
    EXPECT_EQ(bar.text(), "Processing: a.djvu");
    // Even a quick tool is waited for by pumping the host at least once.
    EXPECT_GT(host.pumps, 0);
}

TEST(RunAndWait, ALongPreviewWaitCountsAndCreeps) {
    test::ScriptedHost host;
    ProgressModel bar;
    // 210 ticks reach tick 200, where the first creep step lands.
    CountingTicker ticker(210, &bar);
    RunAndWait(host, QStringLiteral("sleep"), {QStringLiteral("60")},
               WaitProgress::OnBar(&bar, QString(), 0, 0), &ticker);
    // Ticks 1..49 leave the text alone; tick 50 shows 0, tick 51 shows 1, ...
    EXPECT_EQ(ticker.texts[48], "Progress Bar");
    EXPECT_EQ(ticker.texts[49], "Please wait.. 0");
    EXPECT_EQ(ticker.texts[50], "Please wait.. 1");
    // The counter is the tick minus 50: tick 200 shows 150.
    EXPECT_EQ(ticker.texts[199], "Please wait.. 150");
    EXPECT_DOUBLE_EQ(ticker.values[49], 0);
    // With no file count the step is 10; the value stays 0 through tick 199 and moves on tick 200.
    EXPECT_DOUBLE_EQ(ticker.values[198], 0);
    EXPECT_DOUBLE_EQ(ticker.values[199], 10);
    // Once the tool ends, the bar's text is put back to what it was before the wait.
    EXPECT_EQ(bar.text(), "Progress Bar");
}

TEST(RunAndWait, AConversionWaitPrefixesTheStatusText) {
    test::ScriptedHost host;
    ProgressModel bar;
    // The bar starts at 20, the same start passed to OnBar, so the creep begins from the value
    // already shown.
    bar.setValue(20);
    const QString status =
        QStringLiteral("Processing file 1 of 5.. Please do not click on anything.. 3");
    CountingTicker ticker(360, &bar);
    RunAndWait(host, QStringLiteral("sleep"), {QStringLiteral("60")},
               WaitProgress::OnBar(&bar, status, 20, 5), &ticker);
    // texts[60] is after tick 61, so the counter is 61 - 50 = 11, added after the status and a
    // comma.
    EXPECT_EQ(ticker.texts[60], status + ", Please wait.. 11");
    // The same numbers as the first CreepValue case: 20, 22 and 24 at ticks 50, 200 and 350.
    EXPECT_DOUBLE_EQ(ticker.values[49], 20);
    EXPECT_DOUBLE_EQ(ticker.values[199], 22);
    EXPECT_DOUBLE_EQ(ticker.values[349], 24);
    EXPECT_EQ(bar.text(), status);
}

TEST(RunAndWait, WithoutABarTheWaitStillPumpsUntilTheToolEnds) {
    test::ScriptedHost host;
    CountingTicker ticker(80, nullptr);
    // An empty WaitProgress has no bar, so only the pumping is left to check.
    const ToolResult result =
        RunAndWait(host, QStringLiteral("sleep"), {QStringLiteral("60")}, {}, &ticker);
    EXPECT_EQ(host.pumps, 80);       // one pump a tick, none for a counter nobody shows
    EXPECT_EQ(result.exitCode, -1);  // ended by the ticker
}

TEST(RunAndWait, KeepsTheExitCodeAndTheEndOfStandardError) {
    test::ScriptedHost host;
    const ToolResult quiet = RunAndWait(host, QStringLiteral("true"), {}, {});
    EXPECT_TRUE(quiet.succeeded());
    EXPECT_TRUE(quiet.errorOutput.isEmpty());

    const ToolResult failed =
        RunAndWait(host, QStringLiteral("sh"),
                   {QStringLiteral("-c"),
                    QStringLiteral("echo progress; echo 'Error writing mp3 output' >&2; exit 4")},
                   {});
    EXPECT_EQ(failed.exitCode, 4);
    // The "progress" line went to standard output and is not kept.
    EXPECT_EQ(failed.errorOutput, "Error writing mp3 output\n");

    // A chatty tool: only the end is kept.
    const ToolResult chatty = RunAndWait(
        host, QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("yes frame | head -c 100000 >&2; echo last >&2")},
        {});
    // The output is far larger than what is kept, so errorOutput is filled exactly to the limit
    // with its last bytes.
    EXPECT_EQ(chatty.errorOutput.size(), ChildProcess::kErrorOutputKept);
    EXPECT_TRUE(chatty.errorOutput.endsWith("last\n"));
    EXPECT_TRUE(chatty.errorOutput.contains("frame\nframe\n"));
}

// The shell writes its own pid and then execs sleep, so the recorded pid is the sleep's; the stop
// is requested only once that pid is on disk, and afterwards the process must be gone.
TEST(RunAndWait, AStopEndsTheToolAndThrows) {
    test::ScriptedHost host;
    QTemporaryDir dir;
    const QString pidFile = dir.path() + QStringLiteral("/pid");
    StopRequest stop;
    host.duringPump = [&] {
        // A file that exists but is still empty means the pid is not written yet, so the stop
        // waits.
        if (QFile::exists(pidFile) && QFile(pidFile).size() > 0) {
            stop.request();
        }
    };
    WaitProgress progress;
    progress.stop = &stop;
    EXPECT_THROW(RunAndWait(host, QStringLiteral("sh"),
                            {QStringLiteral("-c"),
                             QStringLiteral("echo $$ > \"$0\"; exec sleep 60"), pidFile},
                            progress),
                 RunStopped);
    QFile f(pidFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const pid_t pid = f.readAll().trimmed().toInt();
    ASSERT_GT(pid, 0);
    // Signal 0 only checks whether the process exists; failing means it has ended.
    EXPECT_NE(::kill(pid, 0), 0) << "the tool still runs";
}

// A missing path, a name found nowhere on the search path and a file that cannot be run each give
// their own negative code, with no waiting and no change to the bar.
TEST(RunAndWait, AProgramThatCannotStartGivesANegativeNumberAtOnce) {
    test::ScriptedHost host;
    ProgressModel bar;
    bar.setText(QStringLiteral("before"));
    const std::pair<const char*, int> cases[] = {
        {"/no/such/program", -2147221451},
        {"no-such-program-anywhere", -2147221451},
        {"/etc/passwd", -2147221434},
    };
    for (const auto& [program, code] : cases) {
        EXPECT_EQ(RunAndWait(host, QString::fromLatin1(program), {},
                             WaitProgress::OnBar(&bar, QString(), 0, 0))
                      .exitCode,
                  code)
            << program;
    }
    EXPECT_EQ(host.pumps, 0);  // no wait at all
    EXPECT_EQ(bar.text(), "before");
}

TEST(RunAndWait, ArgumentsReachTheProgramUnchangedWithoutAShell) {
    test::ScriptedHost host;
    QTemporaryDir dir;
    // The name starts with a dash and holds $(...), both quote marks, a space and a two-byte
    // letter; the "--" stops touch from taking it as an option.
    const QString odd = dir.path() + QStringLiteral("/-x $(touch pwned) 'q\" \xc3\xa9");
    EXPECT_EQ(RunAndWait(host, QStringLiteral("touch"), {QStringLiteral("--"), odd}, {}).exitCode,
              0);
    EXPECT_TRUE(QFile::exists(odd));
    // No shell ran the $(...) part, so no file by that name appeared in the working directory.
    EXPECT_FALSE(QFile::exists(QStringLiteral("pwned")));
}

TEST(RunAndWait, RealWaitsLastUntilTheToolHasEnded) {
    test::ScriptedHost host;
    QTemporaryDir dir;
    const QString done = dir.path() + QStringLiteral("/done");
    RunAndWait(host, QStringLiteral("sh"),
               {QStringLiteral("-c"), QStringLiteral("sleep 0.3; touch \"$0\""), done}, {});
    EXPECT_TRUE(QFile::exists(done));
    // A 0.3-second child can't end before the first pump, so the wait lasted at least one.
    EXPECT_GE(host.pumps, 1);
}

}  // namespace
}  // namespace pv
