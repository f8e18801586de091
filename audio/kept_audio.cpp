/*
 * Keeps each finished MP3 segment in a journal per fingerprint so that a later run of the same
 * text can go on from it. restore() must run first: it is the only place that sets keeping_, so
 * keep() does nothing before it. Then keep() takes each segment in join order, and done() removes
 * the journal. recordOf writes each record with QDataStream, and restoreSegment reads it back in
 * the same field order.
 */
#include "audio/kept_audio.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>

#include "core/content_hash.h"
#include "core/version.h"

namespace pv {

namespace {

// The first line of every key: a journal whose key differs in any byte is cleared in restore, not
// read.
const QByteArray kKeyStart = QByteArrayLiteral("pagevoice kept audio 2\n");
const QString kResumeFolder = QStringLiteral("/resume");
// A segment is 20 seconds of audio; a bigger MP3 in a record is damage.
constexpr int kLargestSegment = 16 << 20;

// The field order here must match restoreSegment exactly, with the marks before the MP3 bytes and
// the resumable flag last.
QByteArray recordOf(const KeptSegment& segment, const QByteArray& mp3) {
    QByteArray record;
    QDataStream out(&record, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    const EncodedSegment& e = segment.encoded;
    out << qint32(segment.piece) << qint32(segment.index) << qint64(segment.textEnd)
        << qint64(e.frames) << qint32(e.samplesPerFrame) << qint32(e.delay) << qint32(e.padding)
        << qint32(segment.marks.size());
    for (const SegmentMark& mark : segment.marks) {
        out << qint32(mark.mark) << qint64(mark.sample);
    }
    out << mp3 << qint32(segment.resumable ? 1 : 0);
    return record;
}

}  // namespace

QString KeptAudio::Folder(const QString& cacheFolder) {
    return cacheFolder + kResumeFolder;
}

void KeptAudio::ClearAll(const QString& cacheFolder) {
    RecordJournal::Trim(cacheFolder + kResumeFolder, 0, 0);
}

// kVersion, the fingerprint and the caller's key all enter key_, so a change in any of them makes
// restore start the journal again.
KeptAudio::KeptAudio(const QString& cacheFolder, const QString& fingerprint, const QByteArray& key)
    : folder_(cacheFolder + kResumeFolder),
      key_(kKeyStart + kVersion + '\n' + fingerprint.toLatin1() + '\n' + key),
      journal_(folder_ + u'/' + fingerprint + QStringLiteral(".journal")) {}

// One line per piece: its content hash, its byte count and its gain at 17 significant digits, so
// any change in the double changes the key. gains.value(i) gives 0 where the list is shorter.
QByteArray KeptAudio::KeyOf(const QStringList& pieceFiles, const QList<double>& gains) {
    QByteArray key;
    for (qsizetype i = 0; i < pieceFiles.size(); ++i) {
        ContentHash text;
        const qint64 bytes = text.addFile(pieceFiles[i]);
        key += text.hex().toLatin1() + ' ' + QByteArray::number(bytes) + ' ' +
               QByteArray::number(gains.value(i), 'g', 17) + '\n';
    }
    return key;
}

void KeptAudio::restore(const std::function<QString(int, int)>& mp3Of,
                        const std::function<void(const KeptSegment&)>& kept) {
    RecordJournal::Trim(folder_, kMaxDays, kBound);
    if (!journal_.open()) {
        return;
    }
    // The first record is the key. When it is missing or different, the journal is cleared and
    // restarted with our key. Keeping goes on only if both steps succeed, and nothing is handed
    // on.
    const std::optional<QByteArray> key = journal_.next();
    if (!key || *key != key_) {
        keeping_ = journal_.clear() && journal_.append(key_);
        return;
    }
    keeping_ = true;
    // Segments after the last one speaking may go on from are spoken again.
    QList<KeptSegment> pending;
    // Starts just after the key, so when no resumable segment follows, every record after the key
    // is dropped.
    qint64 goesOnFrom = journal_.readEnd();
    while (const std::optional<QByteArray> record = journal_.next()) {
        KeptSegment segment;
        // A record that does not parse or cannot be written ends the reading: it and all after it
        // count as a damaged tail.
        if (!restoreSegment(*record, mp3Of, segment)) {
            break;
        }
        pending.append(segment);
        // Segments are handed on only when a resumable one closes their run. With A resumable,
        // then B and C not, only A is handed on. B and C are dropped, though restoreSegment has
        // already written their files.
        if (segment.resumable) {
            for (const KeptSegment& whole : std::as_const(pending)) {
                kept(whole);
            }
            pending.clear();
            goesOnFrom = journal_.readEnd();
        }
    }
    journal_.dropAfter(goesOnFrom);
}

bool KeptAudio::restoreSegment(const QByteArray& record,
                               const std::function<QString(int, int)>& mp3Of,
                               KeptSegment& segment) {
    QDataStream in(record);
    in.setVersion(QDataStream::Qt_6_0);
    qint32 piece = 0, index = 0, samplesPerFrame = 0, delay = 0, padding = 0, marks = 0;
    qint64 textEnd = 0, frames = 0;
    in >> piece >> index >> textEnd >> frames >> samplesPerFrame >> delay >> padding >> marks;
    // Each mark takes at least 12 bytes, so a count above the record's size cannot be genuine;
    // this check bounds the loop below.
    if (in.status() != QDataStream::Ok || marks < 0 || marks > record.size()) {
        return false;
    }
    // The MP3 path comes from mp3Of, not from the record.
    segment = {
        piece, index, textEnd, {mp3Of(piece, index), frames, samplesPerFrame, delay, padding}, {}};
    for (qint32 i = 0; i < marks; ++i) {
        qint32 mark = 0;
        qint64 sample = 0;
        in >> mark >> sample;
        segment.marks.append({mark, sample});
    }
    QByteArray mp3;
    qint32 resumable = 0;
    in >> mp3 >> resumable;
    if (in.status() != QDataStream::Ok || mp3.size() > kLargestSegment) {
        return false;
    }
    segment.resumable = resumable != 0;
    QFile file(segment.encoded.mp3);
    // A file that cannot be written in full counts as damage, like a bad record.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(mp3) == mp3.size();
}

void KeptAudio::keep(const KeptSegment& segment) {
    if (!keeping_) {
        return;
    }
    QFile file(segment.encoded.mp3);
    // Any failure (a negative textEnd, an unreadable or oversized file, or a failed append) turns
    // keeping off for good, so the journal never skips a segment.
    keeping_ = segment.textEnd >= 0 && file.open(QIODevice::ReadOnly) &&
               file.size() <= kLargestSegment && journal_.append(recordOf(segment, file.readAll()));
}

void KeptAudio::done() {
    keeping_ = false;
    if (journal_.isOpen()) {
        journal_.remove();
    }
}

}  // namespace pv
