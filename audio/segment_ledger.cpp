/*
 * Tracks one result's segments by MP3 file name. order_ gives the join order, and spoken_ gathers
 * a segment's piece, index, marks and text end while it is spoken. encoded() moves that record
 * into encoded_ and, when a KeptAudio is given, keeps it. restored() fills the same maps from an
 * earlier run, and its keptUpTo_ entries feed resumePoint().
 */
#include "audio/segment_ledger.h"

namespace pv {

void SegmentLedger::restored(const KeptSegment& segment) {
    const QString& mp3 = segment.encoded.mp3;
    order_.append(mp3);
    encoded_.insert(mp3, segment.encoded);
    for (const SegmentMark& mark : segment.marks) {
        clock_.spoken(mark.mark, mp3, mark.sample);
    }
    keptUpTo_.insert(segment.piece, {segment.index, segment.textEnd});
}

SegmentLedger::ResumePoint SegmentLedger::resumePoint(int piece, qint64 bytes) const {
    // Segments are kept in order: a later piece kept means this one was spoken whole.
    if (!keptUpTo_.isEmpty() && keptUpTo_.lastKey() > piece) {
        // Example: with a segment of piece 3 kept, piece 2 gives segment 0, byte `bytes` and whole
        // set.
        return {0, bytes, true};
    }
    const auto kept = keptUpTo_.constFind(piece);
    if (kept == keptUpTo_.constEnd()) {
        return {};
    }
    // Resumes after the last kept segment, at its text end; whole when that end reaches the
    // piece's size.
    return {kept->first + 1, kept->second, kept->second >= bytes};
}

void SegmentLedger::marked(int piece, int index, const QString& mp3, SegmentMark mark) {
    clock_.spoken(mark.mark, mp3, mark.sample);
    Spoken& spoken = spoken_[mp3];
    spoken.piece = piece;
    spoken.index = index;
    spoken.marks.append(mark);
}

void SegmentLedger::ends(const QString& mp3, qint64 textEnd, bool resumable) {
    Spoken& spoken = spoken_[mp3];
    spoken.textEnd = textEnd;
    spoken.resumable = resumable;
}

void SegmentLedger::added(int piece, int index, const QString& mp3) {
    order_.append(mp3);
    Spoken& spoken = spoken_[mp3];
    spoken.piece = piece;
    spoken.index = index;
}

void SegmentLedger::encoded(const EncodedSegment& segment) {
    encoded_.insert(segment.mp3, segment);
    // take() removes the record; a name never added or marked gives a default Spoken, with piece 0
    // and textEnd -1.
    const Spoken spoken = spoken_.take(segment.mp3);
    if (kept_ != nullptr) {
        kept_->keep(
            {spoken.piece, spoken.index, spoken.textEnd, segment, spoken.marks, spoken.resumable});
    }
}

QList<EncodedSegment> SegmentLedger::segments() const {
    QList<EncodedSegment> all;
    for (const QString& mp3 : order_) {
        all.append(encoded_.value(mp3, {mp3}));
    }
    return all;
}

}  // namespace pv
