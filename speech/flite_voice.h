#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "speech/speech_engine.h"

struct cst_voice_struct;

namespace pv {
class Resampler;
}

namespace pv {

// The Flite voices built into the program, in a fixed order.
QList<VoiceInfo> FliteVoices();

// One Flite voice (English only) at one volume and speed. It speaks chunks of the same pause
// markup as SpeechEngine: runs of commas are pauses and mark characters report where they fall.
// Samples and marks count from the voice's first output, across calls.
//
// The library keeps each voice and libc's rand() once per process. Every FliteVoice takes one
// lock, shared by all of them, around each synthesis and seeds rand() inside it, so the same text
// always gives the same samples. Nothing else in the process may call rand() while a voice
// speaks. One FliteVoice speaks on one thread at a time.
class FliteVoice {
  public:
    // Throws VoiceUnavailable for a name FliteVoices() does not list.
    explicit FliteVoice(const QString& name, int volume = 100, int rate = 0);
    ~FliteVoice();
    FliteVoice(const FliteVoice&) = delete;
    FliteVoice& operator=(const FliteVoice&) = delete;

    // What every other part of the program works in, whatever rate the voice has.
    int sampleRate() const { return kSampleRate; }
    static constexpr int kSampleRate = 22050;

    // Speaks one chunk into the sink; stops early when the sink returns false.
    void speak(const QString& chunk, const SampleSink& sink, const MarkSink& marks = {});

  private:
    struct Piece;
    Piece synthesise(const QByteArray& text);
    bool send(const short* samples, qint64 count, const SampleSink& sink);
    bool sendSilence(qint64 count, const SampleSink& sink);

    int entry_ = -1;  // the voice's row in the table of built-in voices
    cst_voice_struct* voice_ = nullptr;
    int volume_ = 100;
    double stretch_ = 1.0;
    int wordsPerMinute_ = 175;
    std::unique_ptr<Resampler> resampler_;
    qint64 samples_ = 0;  // made since the first call
};

}  // namespace pv
