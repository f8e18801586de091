#pragma once

#include <QString>

namespace pv {

// How much audio an MP3 file holds, counted frame by frame (the encoder writes no header that
// says so): the samples a player decodes, at the file's sample rate.
struct Mp3Length {
    qint64 samples = 0;
    int sampleRate = 0;  // 0 when no frame was found
    qint64 milliseconds() const { return sampleRate > 0 ? samples * 1000 / sampleRate : 0; }
};

// One MPEG Layer III frame, from its four header bytes.
struct Mp3Frame {
    int bytes = 0;  // 0 when the header is no Layer III frame's
    int samples = 0;
    int sampleRate = 0;
    int kbps = 0;  // the bit rate
};
Mp3Frame ReadFrameHeader(const unsigned char* header);

// Walks the MPEG audio frames from the start of the file (or past an ID3v2 tag) to its end or to
// the first byte that is no frame.
Mp3Length MeasureMp3(const QString& path);

}  // namespace pv
