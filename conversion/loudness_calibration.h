#pragma once

#include <QHash>
#include <QString>
#include <optional>

#include "speech/speech_engine.h"

namespace pv {

class Host;
class StopRequest;

// How loud a voice speaks at a speed: a short stretch of the first text it reads, spoken once
// and measured, remembered for the rest of the run. The engine's level is steady for a voice and
// speed, so one gain made from this holds for whole books, with no second pass over their audio
// and no jumps between sentences. The text counts: a voice is louder in its own language than
// reading another's words, so the sample comes from the book.
class LoudnessCalibration {
  public:
    // What the gain aims at: the volume slider's value, and the limiter's ceiling (a factor of
    // full scale) and rate.
    struct Aim {
        int volume = 20;
        double ceiling = 1.0;
        int sampleRate = 22050;
    };
    // `keptIn`: a folder where each gain measured is kept for later runs of the same text, so
    // that a conversion started again goes straight to speaking ("" keeps none).
    explicit LoudnessCalibration(const Aim& aim, QString keptIn = {})
        : aim_(aim), keptIn_(std::move(keptIn)) {}

    // The gain that brings speech of `voice` to the loudness aimed at once it is limited,
    // measured on a sample of `pieceFile` (a piece ready for the engine) when the voice and
    // speed are new; `scratchText` is where the sample is written for the engine.
    double gainFor(Host& host, SpeechEngine& engine, const SpeakSettings& voice,
                   const QString& pieceFile, const QString& scratchText, const StopRequest* stop);

    // About half a minute of the middle of `pieceFile`, cut at spaces; a piece too short for a
    // steady measure is eked out with ordinary prose.
    static QByteArray Sample(const QString& pieceFile);

  private:
    QString keptFile(const SpeakSettings& voice, const QByteArray& sample) const;
    // Nothing when the voice could not speak the sample.
    std::optional<double> measure(Host& host, SpeechEngine& engine, const SpeakSettings& voice,
                                  const QByteArray& sample, const QString& scratchText,
                                  const StopRequest* stop);

    Aim aim_;
    QString keptIn_;
    QHash<QString, double> gains_;  // by voice and rate
};

}  // namespace pv
