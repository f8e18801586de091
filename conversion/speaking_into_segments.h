#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "core/failure.h"
#include "core/host.h"
#include "speech/speech_engine.h"

namespace pv {

class PeakLimiter;
class StopRequest;

// Shown for each piece whose voice cannot be loaded.
QString VoiceAdvice(const QString& engineDescription);

// How a piece's audio is cut into segments, so that encoders can work on the first while the
// engine speaks the next. A segment ends only between two chunks of text, counted in audio, and
// where a group of chunks ends, so a cut falls in a pause and in the same place at every run.
struct Segmenting {
    qint64 samplesPerSegment = 0;  // 0: the whole piece in one segment
    // A segment's samples, complete (this thread). The first segment is given even when empty.
    std::function<void(int index, std::vector<short>&& samples)> done;
    std::function<void()> whileWaiting;  // runs at every pump while the engine speaks
    std::function<bool()> mayGoOn;       // false holds the engine before a new segment
    // True ends the speaking early, as a stop does but without RunStopped: what the segments are
    // for has failed (any thread).
    std::function<bool()> failed;
    // A mark in the text was spoken: it falls at `sample` of segment `index` (this thread, before
    // that segment is done).
    std::function<void(int mark, int index, qint64 sample)> marked;
    // Sets the loudness of the audio before it is cut (none: as the engine spoke it). It is
    // flushed at each chunk's end, where a segment may end.
    PeakLimiter* limiter = nullptr;
    // Where speaking starts: a byte of the piece where a chunk began at an earlier speaking (the
    // text before it is spoken already), and the number of the first segment.
    qint64 startByte = 0;
    int firstIndex = 0;
    // The text a segment's audio ends at, in bytes of the piece, given just before the segment;
    // -1 when its audio may end within a chunk (speaking failed or was ended). `resumable`: it
    // ends a group of chunks, so speaking may go on from there as if it never stopped.
    std::function<void(int index, qint64 textEnd, bool resumable)> ends;
};

// Speaks one piece file into segments of 22,050 Hz 16-bit mono samples with the given voice,
// volume and rate. The engine works on a worker thread while this thread keeps pumping events;
// the call returns when the whole piece is spoken, or throws RunStopped when a stop was requested
// meanwhile. Fails, as a failure that may pass, when a segment was not given (also reported
// through the host).
Outcome SpeakToSegments(Host& host, SpeechEngine& engine, const QString& textFile,
                        const SpeakSettings& settings, const Segmenting& segmenting,
                        const StopRequest* stop = nullptr);

}  // namespace pv
