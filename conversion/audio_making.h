#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "audio/chapter_clock.h"
#include "conversion/loudness_calibration.h"
#include "conversion/result_names.h"
#include "core/failure.h"
#include "speech/speech_engine.h"
#include "speech/voice_selection.h"
#include "text/text_chunker.h"

namespace pv {

class KeptAudio;
class SegmentEncoder;
class RunFrame;
struct Segmenting;
struct AudioTags;

// A text to speak, made ready for its voice.
struct SpokenPart {
    QString text;
    DocumentVoice voice;
};

// How the audio sounds besides the voice.
struct AudioSettings {
    PauseCounts pauses;
    int volume = 100;
    int rate = 0;
    // Every result at the target loudness, the volume moving it (see even_loudness.h); off: the
    // volume is the engine's.
    bool evenLoudness = false;
};

// The last stages of a run: the parts cut into pieces, spoken with their voices while encoders
// in this process work on what is already said, on every core (no WAV file, no tool), then joined
// into the result with its tag and chapters, put in place whole.
class AudioMaking {
  public:
    AudioMaking(RunFrame& frame, SpeechEngine& engine, const AudioSettings& settings);

    // Makes `result`. Cut pieces are deleted as they are spoken. The audio of a result with a
    // fingerprint is kept as it is finished, so a run ended before the result is made leaves it
    // to the next (see KeptAudio). What fails while cutting, speaking or encoding may pass when
    // tried again; what fails while writing the result says for itself.
    Outcome make(ResultTarget& result, const QList<SpokenPart>& parts, AudioTags& tags,
                 ChapterClock& clock);

  private:
    struct Piece {
        QString text;
        SpeakSettings voice;
        double gain = -1;  // the loudness set after the engine; < 0: as spoken
    };
    // The gain that brings `voice` to the loudness asked for, measured on `pieceFile` when the
    // voice and speed are new to the run.
    double evenGain(const SpeakSettings& voice, const QString& pieceFile);
    // Every part cut into pieces.
    Outcome cut(const QList<SpokenPart>& parts, QList<Piece>& pieces);
    // Speaks and encodes every piece, past what `kept` holds of it, keeping what is finished; the
    // MP3 segments in the order they are joined.
    Outcome speak(const QList<Piece>& pieces, ChapterClock& clock, KeptAudio* kept,
                  QList<EncodedSegment>& segments);
    Outcome speakPiece(const Piece& spoken, Segmenting& segmenting, const SegmentEncoder& encoder);
    // Waits, pumping, until every segment is encoded, with the usual waiting counter.
    void waitForEncoders(SegmentEncoder& encoder);
    Outcome publish(ResultTarget& result, const QList<EncodedSegment>& segments, bool long_,
                    AudioTags& tags, ChapterClock& clock);

    RunFrame& frame_;
    SpeechEngine& engine_;
    AudioSettings settings_;
    LoudnessCalibration calibration_;
};

}  // namespace pv
