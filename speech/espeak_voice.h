#pragma once

#include <QString>

#include "speech/speech_engine.h"

namespace pv {

// Starts the eSpeak NG library in this process (honouring ESPEAK_DATA_PATH) for synchronous
// output; "" when it started, else the library's reason.
QString StartEspeak();

// One eSpeak NG voice speaking in this process. The library keeps its state per process, and its
// output drifts a little from one call to the next within a process, so only the speaker program
// (one voice, one process) speaks through it.
class EspeakVoice {
  public:
    // Loads the voice with `identifier` ("gmw/de"; "" for the default English voice). Throws
    // SpeechError when the engine cannot start and VoiceUnavailable for an unknown voice.
    EspeakVoice(const QString& identifier, int volume, int rate);
    EspeakVoice(const EspeakVoice&) = delete;
    EspeakVoice& operator=(const EspeakVoice&) = delete;

    int sampleRate() const { return sampleRate_; }
    // Speaks one chunk (pause commas and marks, see SpeechEngine::speak); samples and marks count
    // from this voice's first sample. Returns false when the sink asked to stop.
    bool speak(const QString& chunk, const SampleSink& sink, const MarkSink& marks);

  private:
    int sampleRate_ = 0;
    int wordsPerMinute_ = 0;
    qint64 samples_ = 0;
};

}  // namespace pv
