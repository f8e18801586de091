#include "conversion/progress_line.h"

#include <gtest/gtest.h>

#include "core/progress_model.h"

namespace pv {
namespace {

TEST(ProgressLine, TimeLeftIsToldOnceThereIsEnoughToGoOn) {
    const struct {
        double share;
        qint64 elapsedMs;
        const char* text;
    } cases[] = {
        {0.005, 600000, ""},  // too little done to tell
        {0.5, 2000, ""},      // too soon
        {1.0, 60000, ""},
        {0.5, 40000, "less than a minute left"},
        {0.25, 60000, "about 3 min left"},
        {0.1, 600000, "about 1 h 30 min left"},
        {0.02, 3600000, "about 49 h 0 min left"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeLeftText(EstimatedSecondsLeft(c.share, c.elapsedMs)),
                  QString::fromLatin1(c.text))
            << c.share << " after " << c.elapsedMs;
    }
}

TEST(ProgressLine, ShowsTheDocumentItsNumberTheShareAndTheTimeLeft) {
    ProgressLine line;
    line.document(2, 5, QStringLiteral("The Lighthouse Keeper.djvu"));
    EXPECT_EQ(line.line(80), "[2/5] The Lighthouse Keeper.djvu  0%");
    line.share(0.3);
    line.secondsLeft(280);
    EXPECT_EQ(line.line(80), "[2/5] The Lighthouse Keeper.djvu  30%  about 5 min left");
    EXPECT_EQ(line.counts(), "[2/5] 30%  about 5 min left");
    // A narrow terminal shortens the name, never the numbers.
    EXPECT_EQ(line.line(40), "[2/5] The Light…  30%  about 5 min left");
    EXPECT_LE(line.line(12).size(), 11);
}

TEST(ProgressLine, FollowsTheRunsProgressNotItsTexts) {
    ProgressModel progress;
    progress.startRun();
    progress.setText(QStringLiteral("Processing: other.djvu"));
    progress.setDocument(3, 4, QStringLiteral("book.djvu"));
    progress.setShare(0.5);
    ProgressLine line;
    line.follow(progress);
    EXPECT_TRUE(line.line(80).startsWith("[3/4] book.djvu  50%")) << line.line(80).toStdString();
    progress.endRun();
    line.follow(progress);
    EXPECT_EQ(line.counts(), "50%");
}

// The time left a person reads only falls: a later estimate above what the clock has left of
// the one shown is not shown.
TEST(ProgressLine, TheTimeLeftShownOnlyFalls) {
    const struct {
        qint64 estimate;
        qint64 nowMs;
        qint64 shown;
    } steps[] = {
        {-1, 1000, -1},     // nothing known yet
        {300, 4000, 300},   // the first estimate
        {320, 5000, 299},   // a higher one: the clock's share of the last
        {-1, 10000, 294},   // none: still the clock's
        {200, 20000, 200},  // lower: taken
        {500, 30000, 190},  // much higher: never back up
        {100, 31000, 100},
        {400, 500000, 0},  // the clock ran out: nothing left to tell but "less than a minute"
    };
    FallingTimeLeft falling;
    for (const auto& s : steps) {
        EXPECT_EQ(falling.next(s.estimate, s.nowMs), s.shown) << s.estimate << " at " << s.nowMs;
    }
    falling.reset();
    EXPECT_EQ(falling.next(400, 600000), 400) << "a new run starts afresh";
}

TEST(ProgressLine, TheWindowsStatusNamesTheDocumentThePhaseAndTheShare) {
    ProgressModel progress;
    EXPECT_EQ(RunStatusText(progress), "") << "no run, nothing to say";
    progress.startRun();
    progress.setDocument(2, 3, QStringLiteral("The Lighthouse Keeper.djvu"));
    progress.setPhase(QStringLiteral("speaking"));
    progress.setShare(0.37);
    EXPECT_EQ(RunStatusText(progress),
              QString::fromUtf8("Document 2 of 3: The Lighthouse Keeper.djvu — speaking — 37 %"));
    progress.endRun();
    EXPECT_EQ(RunStatusText(progress), "");
}

}  // namespace
}  // namespace pv
