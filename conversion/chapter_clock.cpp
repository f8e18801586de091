/*
 * Collects a result's chapters as the text is prepared, and the points where each chapter's mark
 * was spoken as segments are made. It then turns those points into millisecond start times across
 * the joined segments. Marks are characters counted from kFirstMark, and the chapters are capped
 * at kMarkCount.
 */
#include "conversion/chapter_clock.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>

#include "conversion/mp3_frames.h"
#include "platform/speech_engine.h"

namespace pv {

void ChapterClock::restart() {
    chapters_.clear();
    spoken_.clear();
}

// Gives the mark `n` places past the chapters already added; with 3 chapters, n = 0 gives
// kFirstMark + 3. Past kMarkCount there is no mark.
std::optional<QChar> ChapterClock::markFor(int n) const {
    const qsizetype mark = chapters_.size() + n;
    if (mark >= kMarkCount) {
        return std::nullopt;
    }
    return QChar(static_cast<char16_t>(kFirstMark + mark));
}

bool ChapterClock::add(const Chapter& chapter) {
    if (chapters_.size() >= kMarkCount) {
        return false;
    }
    chapters_.append(chapter);
    return true;
}

void ChapterClock::spoken(int mark, const QString& mp3, qint64 sample) {
    spoken_.append({mark, mp3, sample});
}

ChapterClock::Timing ChapterClock::time(const QList<EncodedSegment>& segments,
                                        int sampleRate) const {
    Timing timing;
    // Each segment's first sample within the joined audio, found by adding up the lengths of the
    // segments before it.
    QHash<QString, qint64> startOf;  // in samples
    qint64 samples = 0;
    for (const EncodedSegment& segment : segments) {
        startOf.insert(segment.mp3, samples);
        samples += segment.samples;
        timing.audioBytes += QFileInfo(segment.mp3).size();
    }
    // For example, 22050 samples at 22050 Hz give 1000 ms; a rate of 0 gives 0.
    const auto ms = [sampleRate](qint64 at) { return sampleRate > 0 ? at * 1000 / sampleRate : 0; };
    for (const SpokenMark& spoken : spoken_) {
        // A mark in a segment that held no audio falls at the end.
        const qint64 at =
            startOf.contains(spoken.mp3) ? startOf[spoken.mp3] + spoken.sample : samples;
        // A mark number with no chapter gives a default chapter.
        Chapter chapter = chapters_.value(spoken.mark);
        chapter.startMs = ms(std::min(at, samples));
        timing.chapters.append(chapter);
    }
    timing.lengthMs = ms(samples);
    return timing;
}

}  // namespace pv
