/*
 * Tests the speech engine's static helpers (rate mapping, pause markup, voice listing) and
 * speaking a text file to a WAV or to segments through a scripted host. The fixture writes the
 * text to a scratch file, speaks it into a WAV with test::SpeakToWav and reads it back. Each test
 * then checks the audio's header, length, loudness or silences, and the messages and errors the
 * host collected while speaking.
 */
#include "conversion/speaking_into_segments.h"

#include <QFile>
#include <atomic>

#include "support/audio.h"
#include "support/engine_test.h"
#include "support/scripted_host.h"
#include "support/speaking.h"
#include "text/text_chunker.h"

namespace pv {
namespace {

class SaveToWavTest : public test::EngineTest {
  protected:
    // Writes the text as UTF-8 to piece.txt, speaks it into piece.wav and parses that WAV. Both
    // names are fixed, so each call works on the same pair of files as the call before it.
    test::Audio speak(const QString& text, const SpeakSettings& settings = {}) {
        const QString piece = writeFile(QStringLiteral("piece.txt"), text.toUtf8());
        const QString wav = path(QStringLiteral("piece.wav"));
        test::SpeakToWav(host, engine(), piece, wav, settings);
        return test::ReadWav(wav);
    }
    // Stands in for the window. Tests read its pump count, shown messages and reported errors
    // after speaking.
    test::ScriptedHost host;
};

// Rate 0 gives 175 words per minute. The cases pin both ends and the midpoints: +10 is 450, -10 is
// 80, +5 is 303 and -5 is 101.
TEST(SpeechEngine, RateMapsByAFactorOfThreeAtEachEnd) {
    const std::pair<int, int> cases[] = {{0, 175}, {5, 303}, {-5, 101}, {10, 450}, {-10, 80}};
    for (const auto& [rate, wpm] : cases) {
        EXPECT_EQ(SpeechEngine::WordsPerMinute(rate), wpm) << rate;
    }
}

// A run of commas keeps one comma and gains a 400 ms break, while a single comma stays as it is.
// The markup characters <, >, & and " become entities, so plain text cannot inject markup into
// what the engine reads.
TEST(SpeechEngine, RunsOfCommasBecomeOneCommaAndABreak) {
    EXPECT_EQ(SpeechEngine::PauseMarkup(QStringLiteral("a,,, b, c")),
              "a,<break time=\"400ms\"/> b, c");
    EXPECT_EQ(SpeechEngine::PauseMarkup(QStringLiteral("<x> & \"y\"")),
              "&lt;x&gt; &amp; &quot;y&quot;");
}

// Names are compared position by position between two calls, so the list order must not depend on
// the call. Display names carry no underscores, and the default index must point at the voice with
// identifier gmw/en.
TEST(SpeechEngine, ListsVoicesInAStableOrderWithReadableNames) {
    SpeechEngine engine;
    const QList<VoiceInfo> first = engine.voices();
    ASSERT_FALSE(first.isEmpty());
    const QList<VoiceInfo> second = engine.voices();
    ASSERT_EQ(first.size(), second.size());
    for (int i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].name, second[i].name);
        EXPECT_FALSE(first[i].displayName.contains(u'_'));
    }
    EXPECT_EQ(first[SpeechEngine::DefaultVoiceIndex(first)].identifier, "gmw/en");
}

// One sentence must come out as 22050 Hz, 16-bit mono and last between one and six seconds. The
// header's data size must equal two bytes per sample. The host must have been pumped during
// speaking, and no message may have been shown.
TEST_F(SaveToWavTest, WritesA22kHzMonoWavWhileTheWindowKeepsAnswering) {
    const test::Audio audio = speak(QStringLiteral("the quick brown fox jumps over the lazy dog "));
    ASSERT_TRUE(audio.valid);
    EXPECT_EQ(audio.sampleRate, 22050);
    EXPECT_EQ(audio.channels, 1);
    EXPECT_EQ(audio.bitsPerSample, 16);
    EXPECT_EQ(audio.declaredDataBytes, audio.samples.size() * 2) << "the header tells the truth";
    EXPECT_GT(audio.seconds(), 1.0);
    EXPECT_LT(audio.seconds(), 6.0);
    EXPECT_GT(host.pumps, 0);
    EXPECT_TRUE(host.messages.isEmpty());
}

// An empty text still yields a valid WAV with no samples: 44 bytes, a header with nothing after
// it.
TEST_F(SaveToWavTest, AnEmptyPieceStillLeavesAWav) {
    const test::Audio audio = speak(QString());
    ASSERT_TRUE(audio.valid);
    EXPECT_EQ(audio.samples.size(), 0u);
    EXPECT_EQ(QFile(path(QStringLiteral("piece.wav"))).size(), 44);
}

// Measures the longest silence inside two sentences marked up with 0, 1 or 3 pauses per period.
// Each step up must lengthen that silence by at least the margins below.
TEST_F(SaveToWavTest, MoreSentencePausesGiveLongerSilences) {
    auto silence = [&](int period) {
        const QString line =
            MarkupLine(QStringLiteral("The first sentence ends here. The second one follows."),
                       PauseCounts{period, 0, 0, 0}, SpokenSymbols::ForLanguage("en"));
        return test::LongestInnerSilence(speak(line));
    };
    const double none = silence(0);
    const double one = silence(1);
    const double three = silence(3);
    EXPECT_GT(three, one + 0.2) << none << " " << one << " " << three;
    EXPECT_GT(three, none + 0.3) << none << " " << one << " " << three;
    EXPECT_GT(one, none + 0.05) << none << " " << one << " " << three;
}

// For each of the four pause kinds in turn, the count goes from 0 to 3 while the other kinds stay
// at zero. Each level must give longer audio than the level below it, and previous restarts at
// zero for each kind.
TEST_F(SaveToWavTest, EachPauseSettingMakesTheAudioLongerThanTheOneBelow) {
    const QString text = QStringLiteral(
        "In 1984 the keeper, who was tired, climbed 12 stairs. She lit the lamp at 10.4 past.");
    const char* rows[] = {"period", "comma", "space", "number"};
    for (int row = 0; row < 4; ++row) {
        double previous = 0;
        for (int level = 0; level <= 3; ++level) {
            // Starts from default counts; the conditional that follows picks which single field
            // receives the level.
            PauseCounts pauses;
            (row == 0   ? pauses.period
             : row == 1 ? pauses.comma
             : row == 2 ? pauses.space
                        : pauses.number) = level;
            const double seconds =
                speak(MarkupLine(text, pauses, SpokenSymbols::ForLanguage("en"))).seconds();
            EXPECT_GT(seconds, previous) << rows[row] << " " << level;
            previous = seconds;
        }
    }
}

// Settings read as {voice, volume, rate}. Volume 100 must have over three times the RMS of volume
// 20, and rate -10 must last over three times as long as rate 10.
TEST_F(SaveToWavTest, VolumeAndRateChangeTheAudio) {
    const QString text = QStringLiteral("listen to the sound of this sentence being read aloud ");
    const test::Audio loud = speak(text, {{}, 100, 0});
    const test::Audio quiet = speak(text, {{}, 20, 0});
    const test::Audio fast = speak(text, {{}, 100, 10});
    const test::Audio slow = speak(text, {{}, 100, -10});
    EXPECT_GT(test::Rms(loud), 3 * test::Rms(quiet));
    EXPECT_GT(slow.seconds(), 3 * fast.seconds());
}

// The last listed voice must speak and raise nothing. A key naming a voice that is not installed
// still leaves a valid WAV, and the host shows exactly one advice message.
TEST_F(SaveToWavTest, ASelectedVoiceSpeaksAndAMissingOneGetsTheAdvice) {
    const test::Audio other =
        speak(QStringLiteral("hello there "), {engine().voices().last().key(), 100, 0});
    EXPECT_GT(other.seconds(), 0.3);
    EXPECT_TRUE(host.messages.isEmpty());

    const test::Audio none =
        speak(QStringLiteral("hello there "), {VoiceKey::Parse("espeak-ng:xyz/none"), 100, 0});
    EXPECT_TRUE(none.valid) << "the WAV exists even when speaking fails";
    EXPECT_EQ(host.messages,
              QStringList{"The specified espeak-ng voice does not exist\r\rPlease try selecting "
                          "another voice from the dropdown."});
}

// Once what the segments are for has failed (an encoder could not write), the engine is held
// back forever if it waits for room: speaking must end at once instead.
TEST_F(SaveToWavTest, AFailureDownstreamEndsTheSpeakingEvenWhileItIsHeldBack) {
    QString text;
    for (int i = 0; i < 40; ++i) {
        text += QStringLiteral("The keeper climbed the stairs and lit the lamp once more. ");
    }
    const QString piece = writeFile(QStringLiteral("piece.txt"), text.toUtf8());
    // The three callbacks below share this count of finished segments.
    std::atomic<int> segments{0};
    Segmenting segmenting;
    // 22050 samples is one second at the WAV rate, so forty sentences would give many segments if
    // speaking ran on.
    segmenting.samplesPerSegment = 22050;
    segmenting.done = [&segments](int, std::vector<short>&&) { ++segments; };
    // The first segment fails, and no encoder frees room after it.
    segmenting.mayGoOn = [&segments] { return segments == 0; };
    // As soon as one segment exists, the run counts as failed and mayGoOn stays false. Speaking
    // must therefore end by itself rather than wait, with at most three segments delivered.
    segmenting.failed = [&segments] { return segments > 0; };
    SpeakSettings settings;
    settings.voice = VoiceKey::Parse(QStringLiteral("espeak-ng:gmw/en"));
    // SpeakToSegments itself must report success here, because the failure belongs to the
    // segments' consumer; if it does not, the failure's words are printed.
    const Outcome said = SpeakToSegments(host, engine(), piece, settings, segmenting);
    EXPECT_TRUE(said) << said.failure().words.toStdString();
    EXPECT_GE(segments, 1);
    EXPECT_LE(segments, 3) << "the speaking went on after the failure";
}

// Writing fails because the parent folder does not exist. The host must get exactly one error, and
// its location must name the WAV-saving report with its number.
TEST_F(SaveToWavTest, AWavThatCannotBeWrittenIsReported) {
    const QString piece = writeFile(QStringLiteral("piece.txt"), "hello");
    test::SpeakToWav(host, engine(), piece, path(QStringLiteral("no/such/folder/piece.wav")), {});
    ASSERT_EQ(host.errors.size(), 1);
    EXPECT_TRUE(host.errors[0].contains("in Pagevox2021/08/31.Speak.SaveToWAV at line 100"));
}

// Forty thousand spaces push the last word past one read block. The audio must still be clearly
// longer than the first word alone, which shows the last word was spoken.
TEST_F(SaveToWavTest, APieceLargerThanOneReadBlockIsSpokenToTheEnd) {
    const QString head = QStringLiteral("first ");
    const QString tail = QStringLiteral(" last");
    const test::Audio both = speak(head + QString(40000, u' ') + tail);
    const test::Audio one = speak(head);
    EXPECT_GT(both.seconds(), one.seconds() + 0.2) << "the word after the blocks was spoken";
}

}  // namespace
}  // namespace pv

namespace pv {
namespace {

// Opening /dev/full succeeds, so the failure only shows at write time. The first error must start
// with "Cannot write" and the path, and carry the WAV-saving location.
TEST_F(SaveToWavTest, AFullDiskIsReportedNotIgnored) {
    // /dev/full refuses every write with "No space left on device".
    const QString piece = writeFile(QStringLiteral("piece.txt"), "hello there");
    test::SpeakToWav(host, engine(), piece, QStringLiteral("/dev/full"), {});
    ASSERT_FALSE(host.errors.isEmpty());
    EXPECT_TRUE(host.errors[0].startsWith("Cannot write /dev/full"))
        << host.errors[0].toStdString();
    EXPECT_TRUE(host.errors[0].contains("in Pagevox2021/08/31.Speak.SaveToWAV at line"));
}

}  // namespace
}  // namespace pv
