#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

#include "audio/chapter_clock.h"
#include "core/record_journal.h"

namespace pv {

// A chapter's mark spoken within a segment.
struct SegmentMark {
    int mark = 0;
    qint64 sample = 0;
};

// A finished segment of a result, as it is kept for a later run.
struct KeptSegment {
    int piece = 0;  // from 1
    int index = 0;  // within the piece, from 0
    // The bytes of the piece's text its audio ends at: speaking on from there misses nothing and
    // says nothing twice.
    qint64 textEnd = 0;
    EncodedSegment encoded;  // its MP3 file, whole
    QList<SegmentMark> marks;
    // Speaking may go on from its end as if it never stopped (see Segmenting::ends); a run goes
    // on only from such a segment, and drops the kept ones after the last of them.
    bool resumable = true;
};

// The finished audio of a result being made, kept in the user's cache folder so that a run ended
// in any way (a stop, a signal, a kill) leaves it to the next run of the same text spoken the same
// way, which goes on from there. A journal named after the result's fingerprint: first the key
// (see KeyOf), then each segment's record with its MP3 bytes (each segment is a stream of its
// own, so its bytes join exactly as the first time), in the order the segments are joined. A
// damaged tail is dropped; a journal with another key is started again. The folder is bounded:
// journals untouched for kMaxDays go, and the oldest while the rest pass kBound.
class KeptAudio {
  public:
    static constexpr int kMaxDays = 30;
    static constexpr qint64 kBound = qint64{2} << 30;

    KeptAudio(const QString& cacheFolder, const QString& fingerprint, const QByteArray& key);

    // What the audio is made from besides the fingerprint: the pieces' text and gains.
    static QByteArray KeyOf(const QStringList& pieceFiles, const QList<double>& gains);

    // Opens the journal and hands on, in order, the segments it keeps under the key, each MP3
    // written to mp3Of(piece, index). Nothing is kept when the journal cannot be had (another
    // run holds it): the result is then made as if it were new.
    void restore(const std::function<QString(int piece, int index)>& mp3Of,
                 const std::function<void(const KeptSegment&)>& kept);
    // Keeps the next segment; once one cannot be kept, no later one is.
    void keep(const KeptSegment& segment);
    // The result is made: its journal goes.
    void done();
    // Removes every journal in `cacheFolder` but those a run holds.
    static void ClearAll(const QString& cacheFolder);
    // The folder below `cacheFolder` the journals are in; what else is kept for a later run of
    // the same text lies there too, trimmed and cleared with them.
    static QString Folder(const QString& cacheFolder);

  private:
    bool restoreSegment(const QByteArray& record, const std::function<QString(int, int)>& mp3Of,
                        KeptSegment& segment);

    QString folder_;
    QByteArray key_;
    RecordJournal journal_;
    bool keeping_ = false;
};

}  // namespace pv
