/*
 * Tests the built-in Flite voices through FliteVoice. It covers the list of four voices and the
 * rejection of unknown names. For each voice it checks the sample rate, repeatable output, volume,
 * rate, pauses from runs of commas, marks embedded in the text, non-ASCII text and a sink that
 * stops early. Helpers speak chunks with one voice object and collect every sample and every
 * reported mark. Durations are turned into sample counts at the voice's fixed rate so that lengths
 * and mark positions can be compared.
 */
#include "speech/flite_voice.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/audio.h"

namespace pv {
namespace {

// Everything one voice produced: all samples in order, and each reported mark paired with the
// sample index at which it was reported, counted from the start of the first chunk.
struct Spoken {
    std::vector<short> samples;
    std::vector<std::pair<int, qint64>> marks;
};

// Speaks the chunks one after another with one voice object.
Spoken SpeakWith(FliteVoice& voice, const QStringList& chunks) {
    Spoken out;
    for (const QString& chunk : chunks) {
        voice.speak(
            chunk,
            [&](const short* samples, int count) {
                // Appends each block and returns true so speaking goes on; returning false stops
                // it, as the last test shows.
                out.samples.insert(out.samples.end(), samples, samples + count);
                return true;
            },
            [&](int mark, qint64 sample) { out.marks.emplace_back(mark, sample); });
    }
    return out;
}

Spoken Speak(const QString& name, const QStringList& chunks, int volume = 100, int rate = 0) {
    FliteVoice voice(name, volume, rate);
    return SpeakWith(voice, chunks);
}

// Wraps raw samples as valid 16-bit mono audio at the voice's rate so the audio helpers can
// measure them.
test::Audio AsAudio(const std::vector<short>& samples) {
    test::Audio audio;
    audio.valid = true;
    audio.sampleRate = FliteVoice::kSampleRate;
    audio.channels = 1;
    audio.bitsPerSample = 16;
    audio.samples = samples;
    return audio;
}

double Rms(const std::vector<short>& samples) {
    return test::Rms(AsAudio(samples));
}

// Converts milliseconds to samples at 22050 Hz, widened to 64 bits before multiplying; 1000 gives
// 22050, and 250 gives 5512 because the half sample is dropped.
qint64 Ms(int ms) {
    return qint64{ms} * FliteVoice::kSampleRate / 1000;
}

const QString kFirst = QStringLiteral("The keeper climbed the long stairs of the tower.");
const QString kSecond = QStringLiteral(" Then he lit the lamp and watched the sea.");

TEST(FliteVoices, ListsTheFourBuiltInVoices) {
    const QList<VoiceInfo> voices = FliteVoices();
    ASSERT_EQ(voices.size(), 4);
    // The voices come back in this order, each keyed as "flite:" plus its name.
    const char* names[] = {"rms", "slt", "awb", "kal16"};
    for (int i = 0; i < 4; ++i) {
        const QString name = QString::fromLatin1(names[i]);
        EXPECT_EQ(voices[i].name, name);
        EXPECT_EQ(voices[i].displayName, QStringLiteral("Flite %1 (English, US)").arg(name));
        EXPECT_EQ(voices[i].identifier, name);
        EXPECT_EQ(voices[i].key().text(), QStringLiteral("flite:") + name);
        EXPECT_EQ(voices[i].language, QStringLiteral("en-us"));
    }
}

TEST(FliteVoices, AnUnknownNameIsAnUnavailableVoice) {
    // Names must match exactly: a different case, the prefix "kal" of "kal16" or a path-like form
    // all throw VoiceUnavailable.
    for (const char* name : {"", "kal", "RMS", "gmw/en", "flite/rms"}) {
        EXPECT_THROW(FliteVoice(QString::fromLatin1(name)), VoiceUnavailable) << name;
    }
}

class EachFliteVoice : public ::testing::TestWithParam<const char*> {
  protected:
    QString name() const { return QString::fromLatin1(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(Voices, EachFliteVoice, ::testing::Values("rms", "slt", "awb", "kal16"));

TEST_P(EachFliteVoice, SpeaksASentenceAt22050Hz) {
    FliteVoice voice(name());
    EXPECT_EQ(voice.sampleRate(), 22050);
    const Spoken spoken = SpeakWith(voice, {kFirst});
    const double seconds = double(spoken.samples.size()) / FliteVoice::kSampleRate;
    // Ten words at about three words a second.
    EXPECT_GT(seconds, 1.5);
    EXPECT_LT(seconds, 6.0);
    EXPECT_GT(Rms(spoken.samples), 500.0);
    // The text holds no mark characters, so no mark is reported.
    EXPECT_TRUE(spoken.marks.empty());
}

TEST_P(EachFliteVoice, TheSameTextGivesTheSameSamples) {
    const QString text = kFirst + kSecond;
    FliteVoice voice(name());
    const Spoken once = SpeakWith(voice, {text});
    const Spoken twice = SpeakWith(voice, {text});
    ASSERT_FALSE(once.samples.empty());
    EXPECT_EQ(once.samples, twice.samples);
    // Another voice speaking in between draws on the same random numbers.
    Speak(QStringLiteral("slt"), {kSecond});
    EXPECT_EQ(Speak(name(), {text}).samples, once.samples);
}

TEST_P(EachFliteVoice, VolumeScalesTheSamples) {
    const Spoken loud = Speak(name(), {kFirst}, 100);
    const Spoken quiet = Speak(name(), {kFirst}, 20);
    const Spoken silent = Speak(name(), {kFirst}, 0);
    // Volume leaves the length unchanged. A volume of 20 gives an RMS of 0.2 times full volume,
    // within 1 percent of it, and 0 gives all-zero samples.
    ASSERT_EQ(quiet.samples.size(), loud.samples.size());
    ASSERT_EQ(silent.samples.size(), loud.samples.size());
    EXPECT_TRUE(
        std::all_of(silent.samples.begin(), silent.samples.end(), [](short s) { return s == 0; }));
    EXPECT_NEAR(Rms(quiet.samples), 0.2 * Rms(loud.samples), 0.01 * Rms(loud.samples));
}

TEST_P(EachFliteVoice, RateChangesTheLength) {
    const double normal = double(Speak(name(), {kFirst + kSecond}, 100, 0).samples.size());
    const double slowest = double(Speak(name(), {kFirst + kSecond}, 100, -10).samples.size());
    const double fastest = double(Speak(name(), {kFirst + kSecond}, 100, 10).samples.size());
    // The rates -10 and 10 must each change the length by at least a factor of 1.5, in opposite
    // directions.
    EXPECT_GE(slowest, 1.5 * normal);
    EXPECT_LE(fastest, normal / 1.5);
}

TEST_P(EachFliteVoice, EachCommaMoreIsALongerPause) {
    const QString afterWord = QStringLiteral("The keeper climbed%1 the long stairs.");
    const QString afterSentence = QStringLiteral("The keeper climbed.%1 Then he lit the lamp.");
    for (const QString& text : {afterWord, afterSentence}) {
        std::vector<qint64> lengths;
        for (int run = 1; run <= 4; ++run) {
            // Runs of one to four commas replace %1, either after a word or after a full stop, and
            // each longer run must give more samples.
            lengths.push_back(qint64(Speak(name(), {text.arg(QString(run, u','))}).samples.size()));
        }
        for (int run = 1; run < 4; ++run) {
            EXPECT_GT(lengths[run], lengths[run - 1]) << text.toStdString() << " " << run;
        }
        // Past the first break, each comma is one short pause.
        for (int run = 2; run < 4; ++run) {
            EXPECT_NEAR(double(lengths[run] - lengths[run - 1]),
                        double(Ms(SpeechEngine::kShortPauseMs)), 5.0)
                << text.toStdString() << " " << run;
        }
    }
    // After a sentence's end two commas are the sentence pause and one short pause, as with
    // eSpeak; the quiet edges of the phones around it may count as silence too.
    const double pause = test::LongestInnerSilence(
        AsAudio(Speak(name(), {afterSentence.arg(QStringLiteral(",,"))}).samples));
    const double expected =
        (SpeechEngine::SentencePauseMs(175) + SpeechEngine::kShortPauseMs) / 1000.0;
    // The longest inner silence may be up to 0.1 s shorter or 0.06 s longer than the sentence
    // pause plus one short pause.
    EXPECT_GT(pause, expected - 0.1);
    EXPECT_LE(pause, expected + 0.06);
}

TEST_P(EachFliteVoice, MarksReportWhereTheAudioAfterThemBegins) {
    // A mark is the character kFirstMark plus its number, and it is reported back as that number.
    const QChar mark3(char16_t(kFirstMark + 3));
    const QChar mark7(char16_t(kFirstMark + 7));
    const QChar mark8(char16_t(kFirstMark + 8));
    const qint64 firstAlone = qint64(Speak(name(), {kFirst}).samples.size());
    const qint64 bothAlone = qint64(Speak(name(), {kFirst + kSecond}).samples.size());

    // Between two sentences with a pause: after the first sentence, before the pause ends.
    const Spoken paused = Speak(name(), {kFirst + QStringLiteral(",,,") + mark3 + kSecond});
    ASSERT_EQ(paused.marks.size(), 1u);
    EXPECT_EQ(paused.marks[0].first, 3);
    const int pauseMs = SpeechEngine::SentencePauseMs(175) + 2 * SpeechEngine::kShortPauseMs;
    // After a sentence end and three commas, mark 3 falls after the first sentence's audio but
    // before the whole pause (the sentence pause plus two short pauses) has passed.
    EXPECT_GT(paused.marks[0].second, firstAlone);
    EXPECT_LT(paused.marks[0].second, firstAlone + Ms(pauseMs));

    // Without a pause the mark is silent: the audio is about as long as without it.
    const Spoken plain = Speak(name(), {kFirst + mark3 + kSecond});
    ASSERT_EQ(plain.marks.size(), 1u);
    // Without commas, the mark lands within 250 ms of the first sentence's end, and the text adds
    // no more than 5 percent to the length.
    EXPECT_NEAR(double(plain.marks[0].second), double(firstAlone), double(Ms(250)));
    EXPECT_NEAR(double(plain.samples.size()), double(bothAlone), 0.05 * double(bothAlone));

    // Across calls the samples count on; marks at a chunk's start and end, two together.
    const Spoken chunks = Speak(name(), {kFirst, QString(mark7) + mark8 + kSecond + mark3, kFirst});
    ASSERT_EQ(chunks.marks.size(), 3u);
    // Sample positions count on across speak calls. Marks 7 and 8 open the second chunk at the
    // first chunk's length, and mark 3 ends it, at the total less the third chunk's firstAlone
    // samples.
    EXPECT_EQ(chunks.marks[0], std::make_pair(7, firstAlone));
    EXPECT_EQ(chunks.marks[1], std::make_pair(8, firstAlone));
    EXPECT_EQ(chunks.marks[2].first, 3);
    EXPECT_EQ(chunks.marks[2].second, qint64(chunks.samples.size()) - firstAlone);
}

TEST_P(EachFliteVoice, TextBeyondAsciiIsSpokenSafely) {
    // Mixed non-ASCII letters, symbols and quotes must still give over a second of audio with an
    // RMS above 300.
    const QString text = QString::fromUtf8(
        "Caf\xc3\xa9 prices rose 5 \xe2\x82\xac \xc2\xb1 2 \xc2\xb0 \xe2\x80\x93 "
        "\xe2\x80\x9cquite\xe2\x80\x9d \xe6\x9d\xb1\xe4\xba\xac, they said.");
    const Spoken spoken = Speak(name(), {text});
    EXPECT_GT(spoken.samples.size(), size_t(Ms(1000)));
    EXPECT_GT(Rms(spoken.samples), 300.0);
}

TEST_P(EachFliteVoice, TheSinkCanStopTheSpeaking) {
    FliteVoice voice(name());
    int calls = 0;
    // The sink refuses the first block, so it is called only once even though the text holds a
    // long pause.
    voice.speak(kFirst + QStringLiteral(",,,") + kSecond, [&](const short*, int) {
        ++calls;
        return false;
    });
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace pv
