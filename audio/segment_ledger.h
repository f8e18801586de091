#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "audio/chapter_clock.h"
#include "audio/kept_audio.h"

namespace pv {

// The segments of one result in the order they are joined, whether an earlier run kept them or
// this one speaks them: what each holds, where chapters fell in it, and which are kept for a
// later run.
class SegmentLedger {
  public:
    // `kept` may be null: nothing is kept.
    SegmentLedger(ChapterClock& clock, KeptAudio* kept) : clock_(clock), kept_(kept) {}

    // A segment an earlier run kept, in order, before any is spoken.
    void restored(const KeptSegment& segment);
    // Where speaking piece `piece` (from 1) of `bytes` bytes starts again: the first segment and
    // byte not yet kept; whole when every byte is.
    struct ResumePoint {
        int index = 0;
        qint64 byte = 0;
        bool whole = false;
    };
    ResumePoint resumePoint(int piece, qint64 bytes) const;

    // What the speaking of piece `piece` reports of its segment `index`, as it goes.
    void marked(int piece, int index, const QString& mp3, SegmentMark mark);
    void ends(const QString& mp3, qint64 textEnd, bool resumable);
    void added(int piece, int index, const QString& mp3);
    // An encoded segment, in the order they were added: kept for a later run.
    void encoded(const EncodedSegment& segment);

    // Every segment, in order; one not encoded has only its file name.
    QList<EncodedSegment> segments() const;

  private:
    struct Spoken {
        int piece = 0;
        int index = 0;
        qint64 textEnd = -1;
        QList<SegmentMark> marks;
        bool resumable = false;
    };
    ChapterClock& clock_;
    KeptAudio* kept_;
    QStringList order_;
    QHash<QString, EncodedSegment> encoded_;
    QHash<QString, Spoken> spoken_;  // of segments not yet encoded
    // By piece: the last kept segment's number and text end.
    QMap<int, std::pair<int, qint64>> keptUpTo_;
};

}  // namespace pv
