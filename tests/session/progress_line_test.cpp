#include "session/progress_line.h"

#include <gtest/gtest.h>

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
        EXPECT_EQ(TimeLeftText(c.share, c.elapsedMs), QString::fromLatin1(c.text))
            << c.share << " after " << c.elapsedMs;
    }
}

TEST(ProgressLine, ShowsTheDocumentItsNumberTheShareAndTheTimeLeft) {
    qint64 now = 0;
    ProgressLine line([&now] { return now; });
    line.text(QStringLiteral("Processing: The Lighthouse Keeper.djvu"));
    EXPECT_EQ(line.line(80), "The Lighthouse Keeper.djvu  0%");
    line.text(QStringLiteral("Processing file 2 of 5.. Please do not click on anything.. 3"));
    line.text(
        QStringLiteral("Processing file 2 of 5.. Please do not click on anything.. 3, "
                       "Please wait.. 70"));
    line.share(0.3);
    now = 120000;
    EXPECT_EQ(line.line(80), "[2/5] The Lighthouse Keeper.djvu  30%  about 5 min left");
    // A narrow terminal shortens the name, never the numbers.
    EXPECT_EQ(line.line(40), "[2/5] The Light…  30%  about 5 min left");
    EXPECT_LE(line.line(12).size(), 11);
}

}  // namespace
}  // namespace pv
