/*
 * Checks RunEndedNote's one-line summary of a run. It opens with "Done" or "Stopped", uses the
 * singular for one file, and adds the not-converted count only when some documents failed.
 */
#include "conversion/run_outcome.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

TEST(RunOutcome, TheNotificationSaysHowTheRunEndedInOneLine) {
    const struct {
        bool stopped;
        int made;
        int failed;
        const char* note;
    } cases[] = {
        {false, 3, 0, "Done: 3 MP3 files made."},
        {false, 1, 0, "Done: 1 MP3 file made."},
        {false, 0, 1, "Done: 0 MP3 files made, 1 document not converted."},
        {true, 1, 2, "Stopped: 1 MP3 file made, 2 documents not converted."},
    };
    for (const auto& c : cases) {
        RunOutcome outcome;
        outcome.ran = true;
        outcome.stopped = c.stopped;
        for (int i = 0; i < c.made; ++i) {
            // Only the counts of produced and notProduced reach the note; the paths and reasons do
            // not appear in it.
            outcome.produced << QStringLiteral("/out/%1.mp3").arg(i);
        }
        for (int i = 0; i < c.failed; ++i) {
            outcome.notProduced << QStringLiteral("/in/%1.djvu (it is damaged)").arg(i);
        }
        EXPECT_EQ(RunEndedNote(outcome).toStdString(), c.note);
    }
}

}  // namespace
}  // namespace pv
