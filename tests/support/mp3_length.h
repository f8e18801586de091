#pragma once

#include <QString>

#include "audio/mp3_frames.h"

namespace pv::test {

// How much audio an MP3 file holds, counted frame by frame (the encoder writes no header that
// says so): the samples a player decodes, at the file's sample rate.
struct Mp3Length {
    qint64 samples = 0;
    int sampleRate = 0;  // 0 when no frame was found
    qint64 milliseconds() const { return sampleRate > 0 ? samples * 1000 / sampleRate : 0; }
};

// Walks the MPEG audio frames from the start of the file (or past an ID3v2 tag) to its end or to
// the first byte that is no frame.
Mp3Length MeasureMp3(const QString& path);

}  // namespace pv::test
