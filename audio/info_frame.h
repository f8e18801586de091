#pragma once

#include <QByteArray>

namespace pv {

// The MPEG stream of a result, as its Info frame describes it.
struct StreamSummary {
    QByteArray firstHeader;  // the four header bytes of the stream's first frame
    qint64 frames = 0;       // audio frames, the Info frame not counted
    qint64 bytes = 0;        // of those frames
    int delay = 0;           // the encoder's silence before the first sample
    int padding = 0;         // and after the last
};

// The frame that goes before the stream's first one so that every reader knows its exact length
// without walking it: a "Xing" header (frame and byte counts, an even seek table, as the
// stream has one bit rate) and a LAME tag with the encoder's delay and padding, which gapless
// decoders cut off. It holds no audio, and decoders skip it. Its bit rate is the smallest that
// fits the two; the rest of its header is the stream's. Empty when `firstHeader` is no Layer III
// frame's or the counts do not fit the fields.
QByteArray InfoFrame(const StreamSummary& stream);

}  // namespace pv
