/*
 * Checks the terminal progress line: how elapsed time and the share done become a time-left text,
 * how the line is laid out and shortened to a width, and that it follows a progress model's
 * document and share rather than its status text.
 */
#include "session/progress_line.h"

#include <gtest/gtest.h>

#include "base/progress_model.h"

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
    // The estimate scales elapsed time by the share still to do. For example, 0.25 done after 60 s
    // gives 180 s left, "about 3 min"; 0.1 after 600 s gives 5400 s, "1 h 30 min"; 0.02 after 3600
    // s gives 176400 s, 49 h.
    for (const auto& c : cases) {
        EXPECT_EQ(TimeLeftText(EstimatedSecondsLeft(c.share, c.elapsedMs)),
                  QString::fromLatin1(c.text))
            << c.share << " after " << c.elapsedMs;
    }
}

TEST(ProgressLine, ShowsTheDocumentItsNumberTheShareAndTheTimeLeft) {
    ProgressLine line;
    line.document(2, 5, QStringLiteral("The Lighthouse Keeper.djvu"));
    // Before any share is given, the line shows 0% and no time left.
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
    // The model's status text names another file; the line takes its document and share from the
    // model's counters instead.
    EXPECT_TRUE(line.line(80).startsWith("[3/4] book.djvu  50%")) << line.line(80).toStdString();
    progress.endRun();
    // Once the run has ended, only the share is kept and the document counter is dropped.
    line.follow(progress);
    EXPECT_EQ(line.counts(), "50%");
}

}  // namespace
}  // namespace pv
