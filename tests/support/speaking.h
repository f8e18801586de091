#pragma once

#include <QString>

#include "core/host.h"
#include "speech/speech_engine.h"

namespace pv {
class StopRequest;
}

namespace pv::test {

// The whole piece into one WAV file, spoken the way a conversion speaks it (SpeakToSegments,
// cut into 20-second segments), the segments appended in order. The file exists from the start,
// even when the piece is empty or speaking fails. "" when every segment was written, else why not.
QString SpeakToWav(Host& host, SpeechEngine& engine, const QString& textFile,
                   const QString& wavFile, const SpeakSettings& settings,
                   const StopRequest* stop = nullptr);

}  // namespace pv::test
