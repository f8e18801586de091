#pragma once

#include <QString>

#include "platform/host.h"
#include "platform/speech_engine.h"

namespace pv {
class StopRequest;
}

namespace pv {

// Shown for each piece whose voice cannot be loaded.
QString VoiceAdvice(const QString& engineDescription);

// Speaks one piece file into a 22,050 Hz 16-bit mono WAV file with the given voice, volume and
// rate. The WAV file exists from the start, even when the piece is empty or speaking fails. The
// engine works on a worker thread while this thread keeps pumping events; the call returns when
// the whole piece is spoken, or throws RunStopped when a stop was requested meanwhile. Returns ""
// when the WAV file holds the whole piece, else why not (also reported through the host).
QString SpeakToWav(Host& host, SpeechEngine& engine, const QString& textFile,
                   const QString& wavFile, const SpeakSettings& settings,
                   const StopRequest* stop = nullptr);

}  // namespace pv
