#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

#include "core/app_error.h"

struct lame_global_struct;

namespace pv {

// The encoding library refused its settings or the samples.
class Mp3Error : public AppError {
  public:
    explicit Mp3Error(const QString& description) : AppError(Failure::passing(description)) {}
};

// 16-bit mono samples into MP3 in this process, set up as the program runs the lame tool
// (`lame -h --noreplaygain -t` on a mono WAV), so the bytes are the tool's, byte for byte: quality
// 2, the bit rate and mode lame picks for the input (32 kbit/s mono MPEG-2 at 22,050 Hz), no
// ReplayGain analysis, and no tag frame of any kind, so that segments join into one stream.
// One object per stream; use it from one thread at a time. Making one rewrites tables the library
// shares among all its encoders (with the same values): make none while another thread encodes.
class Mp3Encoder {
  public:
    // Throws Mp3Error when the library refuses the rate.
    explicit Mp3Encoder(int sampleRate);
    ~Mp3Encoder();
    Mp3Encoder(const Mp3Encoder&) = delete;
    Mp3Encoder& operator=(const Mp3Encoder&) = delete;

    // The MP3 bytes complete so far; often none, as the encoder holds back its look-ahead and
    // the frames the bit reservoir may still borrow from. Throws Mp3Error.
    QByteArray encode(const short* samples, int count);
    // Encodes what is held back, the last frame filled with silence: the stream's last bytes.
    // Nothing may be encoded after it. Throws Mp3Error.
    QByteArray finish();

    // Frames encoded so far; after finish(), every frame of the stream.
    qint64 frames() const;
    int samplesPerFrame() const;
    int sampleRate() const;  // of the stream
    int bitRate() const;     // kbit/s
    qint64 samplesTaken() const { return taken_; }
    // Silence before the first sample taken: a sample taken at `n` lies at `delay() + n` of
    // the frames' samples (frames() × samplesPerFrame() in all), before any decoder's own delay.
    int delay() const;
    // Silence after the last sample taken; known after finish(). delay() + samplesTaken() +
    // padding() == frames() × samplesPerFrame().
    int padding() const;

  private:
    lame_global_struct* lame_ = nullptr;
    QByteArray buffer_;
    qint64 taken_ = 0;
    bool finished_ = false;
};

}  // namespace pv
