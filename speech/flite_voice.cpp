/*
 * Speaks text with the four Flite voices linked into the program and produces samples at
 * FliteVoice::kSampleRate with the volume applied. speak splits a chunk into text, pause and mark
 * steps with StepsOf and synthesises each text step as a Piece under the shared library lock. It
 * joins the pieces at their first and last phones, with the pause each join is owed. Registered
 * voices are shared between FliteVoice objects through the reference-counted FliteLibrary, so each
 * constructor that succeeds pairs with one destructor. samples_ counts every sample sent to the
 * sink, and marks are reported at that count.
 */
#include "speech/flite_voice.h"

#include "speech/resampler.h"

#include <flite/flite.h>

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <numeric>

extern "C" {
cst_voice* register_cmu_us_rms(const char* voxdir);
void unregister_cmu_us_rms(cst_voice* voice);
cst_voice* register_cmu_us_slt(const char* voxdir);
void unregister_cmu_us_slt(cst_voice* voice);
cst_voice* register_cmu_us_awb(const char* voxdir);
void unregister_cmu_us_awb(cst_voice* voice);
cst_voice* register_cmu_us_kal16(const char* voxdir);
void unregister_cmu_us_kal16(cst_voice* voice);
}

namespace pv {

namespace {

struct BuiltInVoice {
    const char* name;
    cst_voice* (*add)(const char*);
    void (*remove)(cst_voice*);
    int commaPauseMs;  // Flite's own pause at a comma or a sentence's end inside an utterance
};
// The pauses are measured at the normal speed; they stretch with the speech.
constexpr BuiltInVoice kVoices[] = {
    {"rms", register_cmu_us_rms, unregister_cmu_us_rms, 98},
    {"slt", register_cmu_us_slt, unregister_cmu_us_slt, 115},
    {"awb", register_cmu_us_awb, unregister_cmu_us_awb, 135},
    {"kal16", register_cmu_us_kal16, unregister_cmu_us_kal16, 200},
};
constexpr int kVoiceCount = static_cast<int>(std::size(kVoices));

// The library registers each voice once per process and its voices draw on libc's rand(), so the
// registrations are counted and every synthesis takes this one lock.
struct FliteLibrary {
    // Guards the counts and every synthesis, because srand and the voices' calls to rand() share
    // one process-wide state.
    std::mutex mutex;
    cst_voice* voices[kVoiceCount] = {};
    int users[kVoiceCount] = {};
};
FliteLibrary& Library() {
    static FliteLibrary library;
    return library;
}

constexpr unsigned kSeed = 1;
constexpr int kNormalWordsPerMinute = 175;
// Speech kept beyond a phone's end where pieces are joined: the last phone fades out there.
constexpr qint64 kMarginSamples = FliteVoice::kSampleRate / 50;
// kMarginSamples is 20 ms at any rate and this fade is 5 ms; integer division rounds both down to
// whole samples.
constexpr qint64 kFadeSamples = FliteVoice::kSampleRate / 200;

qint64 MsToSamples(double ms) {
    // Rounds to the nearest sample: 115 ms at a rate of 16000 samples a second gives 1840.
    return std::llround(ms * FliteVoice::kSampleRate / 1000.0);
}

bool IsSentenceEnd(QChar c) {
    return c == u'.' || c == u'!' || c == u'?';
}

bool EndsInPunctuation(const QByteArray& text) {
    const QByteArray trimmed = text.trimmed();
    // Only the last non-space character counts: "Hello, " ends in punctuation and "Hello" does
    // not.
    return !trimmed.isEmpty() && QByteArrayView(".,;:!?").contains(trimmed.back());
}

bool HasWord(const QByteArray& text) {
    // Text with only spaces or punctuation would be synthesised as silence, so speak skips such
    // steps.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// What Flite can be handed: its front end reads bytes as ASCII.
char AsciiByte(QChar c) {
    const char16_t u = c.unicode();
    // Newline, tab and printable ASCII pass through unchanged. Every other character, accented
    // letters included, becomes a space.
    if (u == u'\n' || u == u'\t' || (u >= 0x20 && u < 0x7F)) {
        return static_cast<char>(u);
    }
    return ' ';
}

// The chunk as Flite's pieces: text, the pause owed after a run of commas, marks.
struct Step {
    enum Kind { kText, kPause, kMark } kind;
    QByteArray text;
    int value = 0;  // the pause in ms, or the mark
};

// Walks the chunk once, collecting text bytes until a mark or a run of two or more commas closes
// the current text step. For "Hi,, there" the steps are the text "Hi,", a pause of commaPauseMs
// plus one kShortPauseMs, and the text " there". A single comma stays in the text. "Stop.,,,"
// gives the text "Stop." and a pause of the sentence pause plus two kShortPauseMs, while "Stop.,"
// drops its comma and adds no pause.
std::vector<Step> StepsOf(const QString& chunk, double commaPauseMs, int wordsPerMinute) {
    std::vector<Step> steps;
    QByteArray text;
    const auto endText = [&] {
        if (!text.isEmpty()) {
            steps.push_back(Step{Step::kText, text});
            text.clear();
        }
    };
    const qsizetype n = chunk.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = chunk[i];
        if (IsMark(c)) {
            endText();
            // A mark character becomes its offset from kFirstMark. It closes the text before it,
            // so it is reported where the next spoken piece starts.
            steps.push_back(Step{Step::kMark, {}, c.unicode() - kFirstMark});
            ++i;
            continue;
        }
        if (c != u',') {
            text += AsciiByte(c);
            ++i;
            continue;
        }
        const bool afterSentence = i > 0 && IsSentenceEnd(chunk[i - 1]);
        int run = 0;
        while (i < n && chunk[i] == u',') {
            ++run;
            ++i;
        }
        // One comma is Flite's own phrase break; after a sentence's end it adds nothing.
        if (!afterSentence) {
            text += ',';
        }
        if (run > 1) {
            endText();
            const double pauseMs =
                afterSentence ? SpeechEngine::SentencePauseMs(wordsPerMinute) : commaPauseMs;
            steps.push_back(
                Step{Step::kPause,
                     {},
                     static_cast<int>(pauseMs) + (run - 1) * SpeechEngine::kShortPauseMs});
        }
    }
    endText();
    return steps;
}

// A cut in speech makes no click when the speech fades in or out over a few samples.
void FadeIn(std::vector<short>& samples, qint64 from, qint64 count) {
    for (qint64 k = 0; k < count; ++k) {
        short& sample = samples[std::size_t(from + k)];
        // Sample k is scaled by (k + 1) / (count + 1). Over four samples the factors are 1/5, 2/5,
        // 3/5 and 4/5, so no sample is silenced outright and none keeps full strength.
        sample = static_cast<short>(sample * (k + 1) / (count + 1));
    }
}

void FadeOut(std::vector<short>& samples, qint64 count) {
    for (qint64 k = 0; k < count; ++k) {
        // The mirror of FadeIn over the first count samples: over four samples the factors run
        // from 4/5 down to 1/5.
        samples[std::size_t(k)] =
            static_cast<short>(samples[std::size_t(k)] * (count - k) / (count + 1));
    }
}

}  // namespace

struct FliteVoice::Piece {
    std::vector<short> samples;  // at kSampleRate, volume applied
    qint64 speechStart = 0;      // where the first phone begins
    qint64 speechEnd = 0;        // where the last phone ends
    // A piece whose phones are all pauses keeps both values at zero and does not speak.
    bool speaks() const { return speechEnd > speechStart; }
};

QList<VoiceInfo> FliteVoices() {
    QList<VoiceInfo> list;
    // Each entry is built from the table alone; no voice is loaded to list it.
    for (const BuiltInVoice& v : kVoices) {
        const QString name = QString::fromLatin1(v.name);
        list.append(VoiceInfo{QStringLiteral("Flite %1 (English, US)").arg(name), name, name,
                              QStringLiteral("en-us"), QString::fromLatin1(VoiceKey::kFlite)});
    }
    return list;
}

FliteVoice::FliteVoice(const QString& name, int volume, int rate)
    : volume_(std::clamp(volume, 0, 100)),
      wordsPerMinute_(SpeechEngine::WordsPerMinute(std::clamp(rate, -10, 10))) {
    // stretch_ scales Flite's durations. At 175 words a minute it is 1, and at 350 it is 0.5, so
    // the speech takes half as long.
    stretch_ = double(kNormalWordsPerMinute) / wordsPerMinute_;
    // entry_ is set only on a match, and the check below throws when it stayed negative.
    for (int i = 0; i < kVoiceCount; ++i) {
        if (name == QLatin1String(kVoices[i].name)) {
            entry_ = i;
        }
    }
    if (entry_ < 0) {
        throw VoiceUnavailable(QStringLiteral("There is no Flite voice \"%1\"").arg(name));
    }
    FliteLibrary& library = Library();
    std::lock_guard lock(library.mutex);
    // Only the first user registers the voice, and it passes no voice directory. If loading fails,
    // the count is not raised; a throwing constructor runs no destructor, so there is nothing to
    // undo.
    if (library.users[entry_] == 0) {
        library.voices[entry_] = kVoices[entry_].add(nullptr);
        if (library.voices[entry_] == nullptr) {
            throw VoiceUnavailable(
                QStringLiteral("Flite could not load the voice \"%1\"").arg(name));
        }
    }
    ++library.users[entry_];
    voice_ = library.voices[entry_];
}

FliteVoice::~FliteVoice() {
    FliteLibrary& library = Library();
    std::lock_guard lock(library.mutex);
    // The last user unregisters the voice and clears its slot, so a later FliteVoice registers it
    // afresh.
    if (--library.users[entry_] == 0) {
        kVoices[entry_].remove(library.voices[entry_]);
        library.voices[entry_] = nullptr;
    }
}

FliteVoice::Piece FliteVoice::synthesise(const QByteArray& text) {
    Piece piece;
    std::vector<short> wave;
    int rate = 0;
    double firstPhone = -1.0;
    double lastPhoneEnd = 0.0;
    {
        // The whole utterance, from creation to deletion, is built under the lock, so no other
        // synthesis draws on rand() in between.
        std::lock_guard lock(Library().mutex);
        cst_utterance* utterance = new_utterance();
        utt_set_input_text(utterance, text.constData());
        utt_init(utterance, voice_);
        feat_set_float(utterance->features, "duration_stretch", static_cast<float>(stretch_));
        // Three of the voices draw on rand(): the same seed gives the same samples every time.
        std::srand(kSeed);
        if (utt_synth(utterance) == nullptr) {
            delete_utterance(utterance);
            throw SpeechError(QStringLiteral("Flite could not speak \"%1\"")
                                  .arg(QString::fromLatin1(text.left(80))));
        }
        const cst_wave* w = utt_wave(utterance);
        if (w != nullptr && w->num_samples > 0) {
            wave.assign(w->samples, w->samples + w->num_samples);
            rate = w->sample_rate;
        }
        double start = 0.0;
        for (cst_item* s = relation_head(utt_relation(utterance, "Segment")); s != nullptr;
             s = item_next(s)) {
            const double end = item_feat_float(s, "end");
            // Segment ends are in seconds, and segments named "pau" are skipped. firstPhone ends
            // up where the first real phone starts, and lastPhoneEnd where the last one ends.
            if (std::strcmp(item_feat_string(s, "name"), "pau") != 0) {
                if (firstPhone < 0.0) {
                    firstPhone = start;
                }
                lastPhoneEnd = end;
            }
            start = end;
        }
        delete_utterance(utterance);
    }
    // No audio, or only pauses, gives an empty piece, which speak skips.
    if (wave.empty() || firstPhone < 0.0) {
        return piece;
    }
    // The resampler is kept between pieces and rebuilt only when Flite's rate changes.
    if (!resampler_ || resampler_->from() != rate) {
        resampler_ = std::make_unique<Resampler>(rate, kSampleRate);
    }
    const std::vector<float> resampled = resampler_->run(wave.data(), qint64(wave.size()));
    const float gain = volume_ / 100.0f;
    piece.samples.resize(resampled.size());
    std::transform(resampled.begin(), resampled.end(), piece.samples.begin(), [gain](float x) {
        // Volume 50 halves each sample, and the clamp holds any value past the 16-bit range at its
        // limit.
        return static_cast<short>(std::clamp(std::lround(x * gain), -32768L, 32767L));
    });
    const auto size = qint64(piece.samples.size());
    // The phone times are turned into sample indexes at Flite's rate, mapped through the resampler
    // and clamped to the piece, so they index piece.samples.
    piece.speechStart =
        std::clamp(resampler_->position(std::llround(firstPhone * rate)), 0LL, size);
    piece.speechEnd =
        std::clamp(resampler_->position(std::llround(lastPhoneEnd * rate)), 0LL, size);
    return piece;
}

bool FliteVoice::send(const short* samples, qint64 count, const SampleSink& sink) {
    while (count > 0) {
        // The sink takes int counts, so long runs go out in parts of at most 65536 samples.
        // samples_ counts each part before the sink sees it, and a refusal stops at once.
        const int part = static_cast<int>(std::min<qint64>(count, 1 << 16));
        samples_ += part;
        if (!sink(samples, part)) {
            return false;
        }
        samples += part;
        count -= part;
    }
    return true;
}

bool FliteVoice::sendSilence(qint64 count, const SampleSink& sink) {
    static constexpr short kZeros[1024] = {};
    while (count > 0) {
        // Silence goes out through send from a zero buffer, 1024 samples at a time, so it counts
        // in samples_. A count of zero or below sends nothing.
        const int part = static_cast<int>(std::min<qint64>(count, std::size(kZeros)));
        if (!send(kZeros, part, sink)) {
            return false;
        }
        count -= part;
    }
    return true;
}

void FliteVoice::speak(const QString& chunk, const SampleSink& sink, const MarkSink& marks) {
    const double commaPauseMs = kVoices[entry_].commaPauseMs * stretch_;
    const std::vector<Step> steps = StepsOf(chunk, commaPauseMs, wordsPerMinute_);

    // Inside the chunk, pieces are joined at their phones with the pause owed between them;
    // the chunk keeps Flite's own silence at its start and end.
    bool spoken = false;
    bool pauseOwed = false;
    qint64 owedMs = 0;
    bool lastEndsInPunctuation = false;
    // The end of the last piece: its last speech samples, then Flite's own silence.
    std::vector<short> tail;
    qint64 tailSpeech = 0;
    // Cut off there, the speech fades out over those samples so that the cut makes no click.
    const auto endTail = [&] {
        FadeOut(tail, tailSpeech);
        return send(tail.data(), tailSpeech, sink);
    };
    QList<int> waitingMarks;
    const auto reportMarks = [&] {
        for (const int mark : waitingMarks) {
            if (marks) {
                marks(mark, samples_);
            }
        }
        waitingMarks.clear();
    };
    for (const Step& step : steps) {
        if (step.kind == Step::kMark) {
            waitingMarks.append(step.value);
            continue;
        }
        if (step.kind == Step::kPause) {
            pauseOwed = true;
            // Pauses add up until a piece is spoken, so two pause steps with only a mark between
            // them give one longer gap.
            owedMs += step.value;
            continue;
        }
        if (!HasWord(step.text)) {
            continue;
        }
        Piece piece = synthesise(step.text);
        if (!piece.speaks()) {
            continue;
        }
        qint64 begin = 0;
        if (spoken) {
            // The gap between phones is the owed pause if there is one. Otherwise it is
            // commaPauseMs when the last piece's text ended in punctuation, and otherwise there is
            // none.
            const double gapMs = pauseOwed ? owedMs : lastEndsInPunctuation ? commaPauseMs : 0.0;
            begin = std::max<qint64>(0, piece.speechStart - kMarginSamples);
            // Both sides already carry margin around their phones: the last piece sent
            // kMarginSamples after its last phone, and this one starts up to kMarginSamples before
            // its first. With a 115 ms gap and 20 ms of margin on each side, 75 ms of silence goes
            // between them. A zero gap gives a negative count, so no silence is sent and the
            // margins abut.
            const qint64 silence =
                MsToSamples(gapMs) - kMarginSamples - (piece.speechStart - begin);
            // endTail sends only the faded last speech samples of the previous piece, so its
            // trailing Flite silence is dropped at this join.
            if (!endTail() || !sendSilence(silence, sink)) {
                return;
            }
            // The fade spans at most kFadeSamples and never goes past the last phone.
            FadeIn(piece.samples, begin, std::min(kFadeSamples, piece.speechEnd - begin));
        } else if (!sendSilence(MsToSamples(owedMs), sink)) {
            return;
        }
        // Waiting marks take the current count, which is the first sample of this piece to be
        // sent.
        reportMarks();
        const qint64 end =
            std::min<qint64>(qint64(piece.samples.size()), piece.speechEnd + kMarginSamples);
        // The last speech samples up to end are held back, together with the silence after them.
        // They are faded out if another piece follows, or sent unchanged at the chunk's end.
        tailSpeech = std::min(kFadeSamples, end - begin);
        if (!send(piece.samples.data() + begin, end - tailSpeech - begin, sink)) {
            return;
        }
        tail.assign(piece.samples.begin() + (end - tailSpeech), piece.samples.end());
        spoken = true;
        pauseOwed = false;
        owedMs = 0;
        lastEndsInPunctuation = EndsInPunctuation(step.text);
    }
    if (pauseOwed) {
        // A pause owed at the end replaces the last piece's trailing silence. The margin already
        // sent after its phones is taken off that pause.
        if (!endTail() || !sendSilence(MsToSamples(owedMs) - (spoken ? kMarginSamples : 0), sink)) {
            return;
        }
    } else if (!send(tail.data(), qint64(tail.size()), sink)) {
        return;
    }
    // Marks after the last spoken piece are reported at the chunk's final count. When the sink
    // stops the chunk early, these marks are not reported.
    reportMarks();
}

}  // namespace pv
