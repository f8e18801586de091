#pragma once

#include <QString>

namespace pv {

// "Even Loudness": every result at the same loudness whatever the voice and speed, as
// spoken-word shelves expect of mono speech, its true peak kept under a ceiling.
inline constexpr double kTargetLufs = -19.0;
inline constexpr double kTruePeakCeilingDb = -1.5;
// The engine speaks at this volume and the loudness is set afterwards: well clear of clipping.
inline constexpr int kEvenLoudnessEngineVolume = 50;

// How far the volume slider moves the loudness from the target, in dB: 20 (the default) is
// the target, below it 20·log10(v/20) quieter, above it up to 6 dB louder at 100. 0 is silence:
// minus infinity.
double VolumeOffsetDb(int volume);

// The gain, as a factor, that brings speech measured at `measuredLufs` to the target moved by
// the volume; 0 for silence.
double EvenLoudnessGain(double measuredLufs, int volume);

// What the "?" beside the volume slider says.
QString VolumeHelpText();

}  // namespace pv
