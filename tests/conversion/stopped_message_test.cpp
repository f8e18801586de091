/*
 * Checks which documents a stopped run counts as unfinished and the text of the stopped message.
 * UnfinishedDocuments takes the document list, the stop position, whether outputs were joined and
 * the run's outcome. StoppedMessage lists the kept MP3 files and then the documents not converted,
 * with CR LF line ends.
 */
#include "conversion/stopped_message.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

TEST(StoppedMessage, NamesWhatWasMadeAndWhatWasNot) {
    const QStringList docs{"/in/a.djvu", "/in/b.djvu", "/in/c.djvu", "/in/d.djvu"};
    RunOutcome outcome;
    outcome.stopped = true;
    outcome.produced = {"/out/a.mp3", "/out/c.mp3"};
    outcome.notProduced = {"/in/b.djvu (the file is missing or cannot be read)"};
    // Each case gives a stop position, whether one joined output was being made, and the documents
    // expected as unfinished.
    const struct {
        int stoppedAt;
        bool joined;
        QStringList unfinished;
    } cases[] = {
        // c finished just before the stop took hold; b had failed earlier.
        {3, false, {"/in/b.djvu", "/in/d.djvu"}},
        {1, false, {"/in/b.djvu", "/in/d.djvu"}},
        {4, false, {"/in/b.djvu", "/in/d.djvu"}},
        {2, true, docs},  // the one joined result was not made
    };
    // In these cases the stop position does not change the answer: documents with an MP3 in
    // produced (a, c) are left out, and b, which is in notProduced, is listed. When joined, every
    // document is unfinished.
    for (const auto& c : cases) {
        EXPECT_EQ(UnfinishedDocuments(docs, c.stoppedAt, c.joined, outcome), c.unfinished)
            << c.stoppedAt << c.joined;
    }
    EXPECT_EQ(StoppedMessage(outcome, {"/in/d.djvu"}),
              "Stopped.\r\n\r\nMP3 files made (kept):\r\n/out/a.mp3\r\n/out/c.mp3\r\n\r\n"
              "Not converted:\r\n/in/d.djvu");
    // With an empty outcome, the message says no MP3 was made before listing what was not
    // converted.
    EXPECT_EQ(StoppedMessage(RunOutcome{}, docs.mid(0, 1)),
              "Stopped.\r\n\r\nNo MP3 file was made.\r\n\r\nNot converted:\r\n/in/a.djvu");
}

}  // namespace
}  // namespace pv
