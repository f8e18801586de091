#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "audio/audio_tags.h"

namespace pv {

// An encoded segment of a result: its file, its frames and the encoder's silence in them.
struct EncodedSegment {
    QString mp3;
    qint64 frames = 0;
    int samplesPerFrame = 0;
    int delay = 0;    // before the first sample spoken
    int padding = 0;  // after the last
    qint64 samples() const { return frames * samplesPerFrame; }
};

// Where the chapters of one result start in its audio. Each chapter gets a mark in the text; the
// speaker reports the sample of the segment where each mark fell; once every segment is encoded,
// the segments' own frames say where each of them starts in the joined file.
class ChapterClock {
  public:
    // A new result: no chapters yet.
    void restart();
    // The mark of the `n`th chapter (from 0) still to be added; none once the marks run out.
    std::optional<QChar> markFor(int n) const;
    // The chapter of mark nextMark(); false, and nothing kept but the count, once every mark is
    // taken.
    bool add(const Chapter& chapter);
    // The document's outline went deeper or on longer than was read; `why` says how far it was.
    void outlineWasCut(const QString& why) { outlineCut_ = why; }
    // `count` chapters start where the one before does, or at their page's start: their heading
    // was not found on the page.
    void headingsNotFound(int count) { headingsNotFound_ += count; }
    // Why outline entries of the result have no chapter, or no place of their own: "" when all
    // have.
    QString leftOut() const;

    // A new speaking of the result's text: the marks spoken before are forgotten.
    void restartSpeaking() { spoken_.clear(); }
    // Mark `mark` fell at `sample` of the segment whose MP3 file is `mp3`.
    void spoken(int mark, const QString& mp3, qint64 sample);

    struct Timing {
        QList<Chapter> chapters;  // every chapter added, in that order, with its start time
        qint64 lengthMs = 0;
        qint64 audioBytes = 0;  // of the segments
        qint64 frames = 0;
        int delay = 0;    // of the first segment: what a gapless player cuts at the start
        int padding = 0;  // of the last one: cut at the end
    };
    // From the segments' lengths, in the order they are joined: nothing is measured. Times are
    // those of a player that cuts the stream's first delay and last padding (as the Info frame
    // before the segments asks): a sample spoken at `n` of a segment is heard at the samples
    // of the frames before it, plus its segment's delay, less the first delay.
    Timing time(const QList<EncodedSegment>& segments, int sampleRate) const;

  private:
    struct SpokenMark {
        int mark;
        QString mp3;
        qint64 sample;
    };
    QList<Chapter> chapters_;
    QList<SpokenMark> spoken_;
    int pastTheMarks_ = 0;
    QString outlineCut_;
    int headingsNotFound_ = 0;
};

}  // namespace pv
