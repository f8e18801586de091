#pragma once

#include <QString>

namespace pv {

// One MPEG Layer III frame, from its four header bytes.
struct Mp3Frame {
    int bytes = 0;  // 0 when the header is no Layer III frame's
    int samples = 0;
    int sampleRate = 0;
    int kbps = 0;  // the bit rate
};
Mp3Frame ReadFrameHeader(const unsigned char* header);

}  // namespace pv
