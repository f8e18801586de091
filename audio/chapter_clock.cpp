#include "audio/chapter_clock.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <optional>

#include "audio/mp3_frames.h"
#include "core/speech_marks.h"

namespace pv {

void ChapterClock::restart() {
    chapters_.clear();
    spoken_.clear();
    pastTheMarks_ = 0;
    outlineCut_.clear();
    headingsNotFound_ = 0;
}

std::optional<QChar> ChapterClock::markFor(int n) const {
    const qsizetype mark = chapters_.size() + n;
    if (mark >= kMarkCount) {
        return std::nullopt;
    }
    return QChar(static_cast<char16_t>(kFirstMark + mark));
}

bool ChapterClock::add(const Chapter& chapter) {
    if (chapters_.size() >= kMarkCount) {
        ++pastTheMarks_;
        return false;
    }
    chapters_.append(chapter);
    return true;
}

QString ChapterClock::leftOut() const {
    QStringList why;
    if (!outlineCut_.isEmpty()) {
        why.append(outlineCut_);
    }
    if (pastTheMarks_ > 0) {
        why.append(QStringLiteral("%1 outline entries past the first %2 were left out")
                       .arg(pastTheMarks_)
                       .arg(kMarkCount));
    }
    if (headingsNotFound_ > 0) {
        why.append(QStringLiteral("%1 chapters start at their page or with the chapter before: "
                                  "their heading was not found on the page")
                       .arg(headingsNotFound_));
    }
    return why.join(QStringLiteral("; "));
}

void ChapterClock::spoken(int mark, const QString& mp3, qint64 sample) {
    spoken_.append({mark, mp3, sample});
}

ChapterClock::Timing ChapterClock::time(const QList<EncodedSegment>& segments,
                                        int sampleRate) const {
    Timing timing;
    QHash<QString, qint64> startOf;  // in samples as heard
    qint64 frameSamples = 0;
    for (const EncodedSegment& segment : segments) {
        if (segment.frames > 0 && timing.frames == 0) {
            timing.delay = segment.delay;
        }
        startOf.insert(segment.mp3, frameSamples + segment.delay - timing.delay);
        frameSamples += segment.samples();
        timing.frames += segment.frames;
        timing.padding = segment.frames > 0 ? segment.padding : timing.padding;
        timing.audioBytes += QFileInfo(segment.mp3).size();
    }
    const qint64 samples = std::max<qint64>(0, frameSamples - timing.delay - timing.padding);
    const auto ms = [sampleRate](qint64 at) { return sampleRate > 0 ? at * 1000 / sampleRate : 0; };
    // Where each chapter's mark was first spoken. A mark in a segment that held no audio falls at
    // the end.
    QList<std::optional<qint64>> at(chapters_.size());
    for (const SpokenMark& spoken : spoken_) {
        if (spoken.mark >= 0 && spoken.mark < at.size() && !at[spoken.mark]) {
            at[spoken.mark] = std::min(
                startOf.contains(spoken.mp3) ? startOf[spoken.mp3] + spoken.sample : samples,
                samples);
        }
    }
    // The engine reports only some of a run of marks at one place: a mark it left out is where
    // the next reported one is. Chapters keep the order they were added in, and none starts before
    // the one before it.
    qint64 next = samples;
    for (qsizetype i = at.size() - 1; i >= 0; --i) {
        next = at[i].value_or(next);
        at[i] = next;
    }
    qint64 previous = 0;
    for (qsizetype i = 0; i < chapters_.size(); ++i) {
        previous = std::max(previous, *at[i]);
        Chapter chapter = chapters_[i];
        chapter.startMs = ms(previous);
        timing.chapters.append(chapter);
    }
    timing.lengthMs = ms(samples);
    return timing;
}

}  // namespace pv
