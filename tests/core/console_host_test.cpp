/*
 * Checks FailureLine, which turns a failure description into one line for the command line.
 */
#include "core/console_host.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

// A failure's description, as the command line prints it after "pagevoice-cli: ".
TEST(ConsoleHost, AFailureIsOnePlainLine) {
    // Runs of CR and LF become "; " and trailing ones are dropped. A leading capital is lowered
    // for "Cannot" and "Type" but kept for "MP3" and a lone "X". An empty description stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"Cannot write /x/y.mp3: No space left on device",
         "cannot write /x/y.mp3: No space left on device"},
        {"MP3 encoder failed", "MP3 encoder failed"},
        {"Type mismatch\r\n  at the end\r\r", "type mismatch; at the end"},
        {"lame said:\nline one\n\nline two\n", "lame said:; line one; line two"},
        {"X", "X"},
        {"", ""},
    };
    for (const auto& [description, line] : cases) {
        EXPECT_EQ(FailureLine(QString::fromUtf8(description)), QString::fromUtf8(line))
            << description;
    }
}

}  // namespace
}  // namespace pv
