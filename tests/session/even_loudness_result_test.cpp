// Even loudness on real books: what a loudness meter reads from the decoded MP3.
#include <QFileInfo>

#include "audio/loudness_meter.h"
#include "conversion/conversion_run.h"
#include "core/page_ranges.h"
#include "session/session.h"
#include "session/start_up.h"
#include "support/audio.h"
#include "support/scripted_host.h"
#include "support/session_test.h"

namespace pv {
namespace {

// Integrated loudness in LUFS and true peak in dB of one decoded result.
struct Measured {
    double lufs = 0;
    double truePeakDb = 0;
};

class EvenLoudnessResultTest : public test::SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        corpus = test::SharedCorpus();
        ASSERT_FALSE(corpus.isEmpty())
            << "no shared corpus beside the checkout: ../shared/corpus is needed";
        session = newSession(host);
        ASSERT_TRUE(StartUp(*session));
        session->voices.select(0);  // Automatic: each book in its language's voice
        outFolder = makeFolder(QStringLiteral("out"));
        session->output.setOutputFolder(outFolder + u'/');
    }
    // Converts pages of a corpus book and measures the result.
    Measured convert(const char* book, const char* pages) {
        // The list is cleared so that each call converts exactly one book.
        session->documents.clear();
        session->documents.add(corpus + u'/' + QLatin1String(book));
        session->pages = *PageRanges::Parse(QLatin1String(pages));
        const RunOutcome r = session->newConversionRun().start();
        EXPECT_EQ(r.produced.size(), 1) << r.notProduced.join('\n').toStdString();
        // When nothing was produced, a failure has already been recorded and zeros are returned,
        // which the callers' target checks then also reject.
        if (r.produced.isEmpty()) {
            return {};
        }
        const test::Audio audio = test::DecodeMp3(r.produced.first());
        EXPECT_TRUE(audio.valid);
        EXPECT_GT(audio.seconds(), 20.0) << book;
        // The file is removed once decoded, so the next conversion of the same book starts with
        // that name absent from the output folder.
        QFile::remove(r.produced.first());
        LoudnessMeter meter(audio.sampleRate);
        // The meter is fed every decoded sample in one call, with the sample count passed as a
        // long.
        meter.add(audio.samples.data(), static_cast<long>(audio.samples.size()));
        return {meter.integratedLufs(), meter.truePeakDb()};
    }

    test::ScriptedHost host;
    std::unique_ptr<Session> session;
    QString corpus;
    QString outFolder;
};

TEST_F(EvenLoudnessResultTest, EveryBookReachesTheTargetWithItsPeaksHeld) {
    const struct {
        const char* book;
        const char* pages;
    } books[] = {{"djvulibre-book-en.djvu", "5-6"},
                 {"djvulibre-book-ru.djvu", "9-10"},
                 {"conquete_paix.djvu", "8-12"}};
    for (const auto& b : books) {
        const Measured m = convert(b.book, b.pages);
        // The target is -19 LUFS within 1 LU, and true peaks must stay at or below -1.5 dB.
        EXPECT_NEAR(m.lufs, -19.0, 1.0) << b.book;
        EXPECT_LE(m.truePeakDb, -1.5) << b.book;
    }
}

TEST_F(EvenLoudnessResultTest, TheVolumeMovesTheLoudnessAndOffLeavesItToTheEngine) {
    const Measured target = convert("djvulibre-book-en.djvu", "5");
    session->volume.change(10);
    const Measured quieter = convert("djvulibre-book-en.djvu", "5");
    // Volume 10 is half of 20 in amplitude: 20 times log10 of 0.5 is about -6.02 dB.
    EXPECT_NEAR(quieter.lufs - target.lufs, -6.0, 0.5) << "10 is 6 dB under 20";
    session->volume.change(100);
    const Measured louder = convert("djvulibre-book-en.djvu", "5");
    // Only a rise above 4 dB is required, since 100 gives up to 6 dB over the target.
    EXPECT_GT(louder.lufs - target.lufs, 4.0) << "100 is up to 6 dB over 20";
    EXPECT_LE(louder.truePeakDb, -1.5) << "the peaks held all the same";

    session->text.setEvenLoudness(false);
    // Turning even loudness off is stored in settings as the text False.
    EXPECT_EQ(stored(keys::kEvenLoudness), "False");
    // The volume goes back to 20, so this run differs from the first only in having even loudness
    // off.
    session->volume.change(20);
    const Measured engine = convert("djvulibre-book-en.djvu", "5");
    // The engine at its volume 20 is far under the target, as results always were.
    EXPECT_LT(engine.lufs, -30.0);
}

}  // namespace
}  // namespace pv
