#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <mutex>
#include <stdexcept>

#include "core/app_error.h"
#include "core/speech_marks.h"

namespace pv {

// Which engine speaks a voice, and the engine's own name of it: stored as "espeak-ng:gmw/de",
// "flite:rms". An empty key is eSpeak NG's default (English) voice.
struct VoiceKey {
    static constexpr char kEspeak[] = "espeak-ng";
    static constexpr char kFlite[] = "flite";
    QString engine = QString::fromLatin1(kEspeak);
    QString identifier;  // "" with eSpeak NG: its default voice

    static VoiceKey Parse(const QString& text);
    QString text() const;
    bool operator==(const VoiceKey&) const = default;
};

struct VoiceInfo {
    QString displayName;  // what the user sees: "eSpeak NG German", "Flite rms (English, US)"
    QString name;         // the engine's own name
    QString identifier;   // the engine's identifier, such as "gmw/en" or "rms"
    QString language;     // the language it speaks first, such as "en-us" or "de"
    QString engine = QString::fromLatin1(VoiceKey::kEspeak);
    VoiceKey key() const { return {engine, identifier}; }
};

// The engine failed; carries its own description. Speaking that fails may pass when tried again.
class SpeechError : public AppError {
  public:
    explicit SpeechError(const QString& description) : AppError(Failure::passing(description)) {}
};

// A selected voice that the engine cannot load.
class VoiceUnavailable : public SpeechError {
  public:
    using SpeechError::SpeechError;
};

// What one speaking call needs besides the text.
struct SpeakSettings {
    VoiceKey voice;    // the default: eSpeak NG's English voice
    int volume = 100;  // 0..100, passed unchanged
    int rate = 0;      // -10..10, a factor of 3 at each end
    int speakers = 1;  // speaker programs at once
    // Where the speaker programs' files go while they work; "" for the program's own temporary
    // folder.
    QString scratchFolder = {};
    // A speaker program that writes nothing for this long is ended and the speaking fails.
    int stallSeconds = 180;
};

// Receives 16-bit mono samples at sampleRate() as they are made. Returns false to stop.
using SampleSink = std::function<bool(const short* samples, int count)>;

using MarkSink = std::function<void(int mark, qint64 sample)>;

// Where the audio of a speaking call goes, in the order of the text.
struct SpeechOutput {
    SampleSink samples;
    MarkSink marks = {};
    // The chunk's audio has all been given. `endsGroup`: it was the last of its group, so what
    // follows starts in a fresh speaker and sounds the same whatever was spoken before (the
    // engines carry state from chunk to chunk within one).
    std::function<void(bool endsGroup)> chunkSpoken = {};
    std::function<bool()> stopped = {};  // asked while waiting: true ends the call
};

// The speech engines. Voices are listed here, but spoken by the speaker program: each group of
// chunks in a fresh process, so that the same text gives the same samples however many calls came
// before, and several groups at once on several cores. Only one caller speaks at a time. While a
// piece is being spoken on a worker thread, the window may still ask for the voices: it then gets
// the list as last read, rather than waiting for the piece to end.
class SpeechEngine {
  public:
    SpeechEngine();
    ~SpeechEngine();
    SpeechEngine(const SpeechEngine&) = delete;
    SpeechEngine& operator=(const SpeechEngine&) = delete;

    // False, with the engine's reason, when there is no usable engine.
    bool ready(QString* reason = nullptr);
    int sampleRate();
    // The installed voices: eSpeak NG's in its own order, then Flite's; the same on every call.
    QList<VoiceInfo> voices();
    // Position of eSpeak NG's own default voice (English) in a voice list; 0 when it has none.
    static int DefaultVoiceIndex(const QList<VoiceInfo>& voices);

    // Speaks text with pause markup (runs of commas) into the output. The text comes in chunks:
    // `nextChunk` fills its argument and returns false when there is no more. Throws
    // VoiceUnavailable for a voice that cannot be loaded, SpeechError when speaking fails.
    using ChunkSource = std::function<bool(QString& chunk)>;
    void speak(const ChunkSource& nextChunk, const SpeakSettings& settings,
               const SpeechOutput& output);

    // Words per minute for a rate of -10..10, within what the engine accepts.
    static int WordsPerMinute(int rate);
    // Plain text with runs of commas turned into engine markup: each run of k commas is one
    // comma plus a break of (k - 1) short pauses; right after a sentence's end, a break of the
    // engine's own sentence pause (at that speed) plus (k - 1) short pauses. Marks become named
    // engine marks.
    static QString PauseMarkup(const QString& text, int wordsPerMinute = 175);
    // How long the engine pauses at a sentence's end by itself.
    static int SentencePauseMs(int wordsPerMinute);
    static constexpr int kShortPauseMs = 200;

  private:
    bool initialise();
    QList<VoiceInfo> espeakVoices();

    std::mutex mutex_;
    bool ok_ = false;
    QString reason_;
    QList<VoiceInfo> lastVoices_;
    int sampleRate_ = 0;
    QString speaker_;  // the speaker program
};

}  // namespace pv
