/*
 * Turns the spoken parts of one result into a single tagged MP3 file, in three steps that make()
 * runs in order. cut() splits each part into piece files and, with even loudness on, measures one
 * gain per part. speak() gives each piece to the engine through SpeakToSegments. Its Segmenting
 * callbacks record every segment in a SegmentLedger and hand the samples to a SegmentEncoder, and
 * the ledger also takes what KeptAudio restores from an earlier run. publish() times the chapters,
 * builds the info frame, tag and audio hash, and joins the segments into the result; only after
 * that succeeds is the kept audio marked done.
 */
#include "conversion/audio_making.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <cmath>
#include <optional>

#include "audio/audio_tags.h"
#include "audio/chapter_clock.h"
#include "audio/even_loudness.h"
#include "audio/info_frame.h"
#include "audio/kept_audio.h"
#include "audio/mp3_encoding.h"
#include "audio/peak_limiter.h"
#include "audio/segment_encoder.h"
#include "audio/segment_ledger.h"
#include "book/ocr_cache.h"
#include "conversion/run_frame.h"
#include "conversion/speaking_into_segments.h"
#include "conversion/voice_choice.h"
#include "core/content_hash.h"
#include "core/file_utils.h"
#include "core/path_utils.h"
#include "core/procedure.h"
#include "core/progress_model.h"
#include "core/replacing_file.h"
#include "core/run_and_wait.h"
#include "core/work_folder.h"
#include "text/text_chunker.h"

namespace pv {

namespace {

// Each segment holds 20 × 22050 = 441000 samples.
constexpr int kSegmentSeconds = 20;  // audio per encoder job
constexpr int kSampleRate = 22050;
// An MPEG audio frame header is four bytes long.
constexpr int kFrameHeaderBytes = 4;
// The limiter's ceiling lies below the one promised: encoding moves peaks a little.
constexpr double kEncodingMarginDb = 2.0;

// The header of the stream's first frame: the start of the first segment that holds one.
QByteArray FirstFrameHeader(const QStringList& files) {
    // A segment that cannot be opened, or is shorter than a header, is passed over in favour of
    // the next one.
    for (const QString& file : files) {
        QFile segment(file);
        if (segment.open(QIODevice::ReadOnly) && segment.size() >= kFrameHeaderBytes) {
            return segment.read(kFrameHeaderBytes);
        }
    }
    // No segment held a header: the info frame is built from an empty one.
    return {};
}

// Turns decibels into a linear amplitude. For example, a promised ceiling of -1 dB gives 10^((-1 -
// 2) / 20), about 0.708 of full scale.
double LimiterCeiling() {
    return std::pow(10.0, (kTruePeakCeilingDb - kEncodingMarginDb) / 20);
}

}  // namespace

// The calibration gets the volume, limiter ceiling and sample rate, and keeps what it measures in
// the kept-audio folder under the user cache.
AudioMaking::AudioMaking(RunFrame& frame, SpeechEngine& engine, const AudioSettings& settings)
    : frame_(frame),
      engine_(engine),
      settings_(settings),
      calibration_({settings.volume, LimiterCeiling(), kSampleRate},
                   KeptAudio::Folder(OcrCache::UserCacheFolder())) {}

// Pieces are appended part by part in the order of `parts`. The first failure stops the whole cut,
// and `pieces` keeps what was appended before it.
Outcome AudioMaking::cut(const QList<SpokenPart>& parts, QList<Piece>& pieces) {
    Procedure& proc = *frame_.proc;
    for (const SpokenPart& part : parts) {
        // Stays 1 if the step throws before CutIntoPieces returns; a failed step returns before
        // the count is used.
        int count = 1;
        QString failure;
        const bool cut = proc.step([&] {
            count = CutIntoPieces(frame_.host, settings_.pauses, settings_.rate, part.text,
                                  SymbolsFor(part.voice), &failure);
        });
        if (!cut) {
            return proc.lastFailure();
        }
        if (!failure.isEmpty()) {
            return Failure::passing(failure);
        }
        // Every piece of a part shares these settings, including the scratch folder, stall limit
        // and number of speakers.
        SpeakSettings voice;
        voice.voice = part.voice.voice.key();
        // With even loudness on, the engine speaks at a fixed volume and the user's volume acts
        // through the gain measured below instead.
        voice.volume = settings_.evenLoudness ? kEvenLoudnessEngineVolume : settings_.volume;
        voice.rate = settings_.rate;
        voice.speakers = frame_.jobs;
        voice.scratchFolder = frame_.work->path();
        voice.stallSeconds = frame_.stallSeconds;
        // Stays -1 (no limiter, audio as spoken) unless even loudness is on.
        double gain = -1;
        if (settings_.evenLoudness &&
            !proc.step([&] { gain = evenGain(voice, PieceFileName(part.text, 1)); })) {
            return proc.lastFailure();
        }
        // Piece files are numbered from 1 to `count`, the same names CutIntoPieces made for this
        // part.
        for (int p = 1; p <= count; ++p) {
            pieces.append({PieceFileName(part.text, p), voice, gain});
        }
    }
    return Succeeded();
}

// Measures on the part's first piece, with the run's stop request so a stop can end the
// measurement.
double AudioMaking::evenGain(const SpeakSettings& voice, const QString& pieceFile) {
    return calibration_.gainFor(frame_.host, engine_, voice, pieceFile,
                                frame_.temp(QStringLiteral("loudness.txt")), &frame_.stop);
}

// The ledger always takes segments in one order: restored ones first, then each new one as it is
// added, marked, ended and finally encoded.
Outcome AudioMaking::speak(const QList<Piece>& pieces, ChapterClock& clock, KeptAudio* kept,
                           QList<EncodedSegment>& segments) {
    SegmentEncoder encoder(frame_.jobs, kSampleRate);
    clock.restartSpeaking();
    SegmentLedger ledger(clock, kept);
    // Names a segment's MP3 file by piece and index, padded so the names sort in order; piece 2,
    // index 15 gives output002-0015.mp3 in the run's temporary folder.
    const auto mp3Of = [this](int piece, int index) {
        return frame_.temp(QStringLiteral("output%1-%2.mp3")
                               .arg(piece, 3, 10, QChar(u'0'))
                               .arg(index, 4, 10, QChar(u'0')));
    };
    // Restoring comes before any speaking, so the ledger's resume points already account for the
    // kept segments.
    if (kept != nullptr) {
        kept->restore(mp3Of, [&ledger](const KeptSegment& s) { ledger.restored(s); });
    }
    // Drains finished encodes into the ledger; it runs after each new segment and while the engine
    // waits.
    const auto collect = [&] {
        for (const SegmentEncoder::Segment& s : encoder.takeFinished()) {
            ledger.encoded({s.mp3, s.frames, s.samplesPerFrame, s.delay, s.padding});
        }
    };
    int piece = 0;
    Segmenting segmenting;
    // 441000 samples a segment.
    segmenting.samplesPerSegment = kSegmentSeconds * kSampleRate;
    // These callbacks capture `piece` by reference, so they name segments after whichever piece
    // the loop below is speaking.
    segmenting.done = [&](int index, std::vector<short>&& samples) {
        ledger.added(piece, index, mp3Of(piece, index));
        encoder.add(std::move(samples), mp3Of(piece, index));
        collect();
    };
    segmenting.whileWaiting = collect;
    segmenting.marked = [&](int mark, int index, qint64 sample) {
        ledger.marked(piece, index, mp3Of(piece, index), {mark, sample});
    };
    // The share of the run done grows with the text spoken: what the engine was given runs
    // ahead of it by the speakers' queues, which made the time left look short at first.
    QList<qint64> pieceBytes;
    qint64 allBytes = 0;
    for (const Piece& p : pieces) {
        pieceBytes.append(QFileInfo(p.text).size());
        allBytes += pieceBytes.last();
    }
    // The total text size of the pieces before the current one, counted up in the loop below.
    qint64 bytesBefore = 0;
    // Worked example: pieces of 1000 and 3000 bytes, with piece 2 ended at text byte 1500, give
    // (1000 + 1500) / 4000 = 0.625 of the run.
    segmenting.ends = [&](int index, qint64 textEnd, bool resumable) {
        ledger.ends(mp3Of(piece, index), textEnd, resumable);
        // A negative text end, or an empty text, leaves the shown share as it was.
        if (textEnd >= 0 && allBytes > 0) {
            frame_.showShare(static_cast<double>(bytesBefore + textEnd) / allBytes);
        }
    };
    // Memory stays bounded: the engine waits while many segments wait for an encoder.
    segmenting.mayGoOn = [&encoder, this] { return encoder.waiting() < frame_.jobs; };
    // A segment that failed to encode ends the document: its audio could never be whole.
    segmenting.failed = [&encoder] { return encoder.failed(); };

    Outcome spoken = Succeeded();
    // The loop stops at the first piece that fails, with its failure.
    for (piece = 1; piece <= pieces.size() && spoken; ++piece) {
        // Adds the previous piece's size, since pieceBytes is indexed from 0 while pieces are
        // counted from 1.
        bytesBefore += piece > 1 ? pieceBytes[piece - 2] : 0;
        const SegmentLedger::ResumePoint from = ledger.resumePoint(piece, pieceBytes[piece - 1]);
        // Everything this piece would make is already kept, so its text is dropped without
        // speaking it.
        if (from.whole) {
            DeleteFileQuietly(pieces[piece - 1].text);
            continue;
        }
        segmenting.startByte = from.byte;
        segmenting.firstIndex = from.index;
        // Speaking resumes at the ledger's text byte and segment index, so segments already kept
        // are not spoken again.
        spoken = speakPiece(pieces[piece - 1], segmenting, encoder);
    }
    // Segments may still be encoding when the last piece ends; their encode failures count only
    // once every encoder has stopped.
    if (spoken) {
        waitForEncoders(encoder);
        collect();
        if (const QString failure = encoder.failure(); !failure.isEmpty()) {
            spoken = Failure::passing(failure);
        }
    }
    // The ledger's segments are handed back even when speaking failed.
    segments = ledger.segments();
    return spoken;
}

Outcome AudioMaking::speakPiece(const Piece& spoken, Segmenting& segmenting,
                                const SegmentEncoder& encoder) {
    // The limiter lives only for this piece; `segmenting` points at it while the piece is spoken.
    std::optional<PeakLimiter> limiter;
    if (spoken.gain >= 0) {
        limiter.emplace(spoken.gain, LimiterCeiling(), kSampleRate);
    }
    // Cleared again below, so no later piece sees a pointer to a limiter that no longer exists.
    segmenting.limiter = limiter ? &*limiter : nullptr;
    Outcome said = Succeeded();
    Procedure& proc = *frame_.proc;
    const bool done = proc.step([&] {
        frame_.advance();
        frame_.pump();
        said = SpeakToSegments(frame_.host, engine_, spoken.text, spoken.voice, segmenting,
                               &frame_.stop);
        // The piece's text is deleted whether it was spoken in full or not.
        DeleteFileQuietly(spoken.text);
        if (said) {
            frame_.advance();
            frame_.pump();
            if (const QString failure = encoder.failure(); !failure.isEmpty()) {
                said = Failure::passing(failure);
            }
        }
    });
    // Always cleared, even when the step failed.
    segmenting.limiter = nullptr;
    // If the step itself failed while the speaking outcome still reads as success, the procedure's
    // failure is reported; a failure from speaking is kept as it is.
    if (!done && said) {
        return proc.lastFailure();
    }
    return said;
}

// Every kPollMs the waiting counter advances, and between checks the thread sleeps for kSliceMs.
void AudioMaking::waitForEncoders(SegmentEncoder& encoder) {
    const WaitProgress wait = frame_.toolProgress(QString());
    QElapsedTimer sinceTick;
    sinceTick.start();
    int tick = 0;
    bool counted = false;
    // Ends early on an encode failure; speak() then reports that failure.
    while (!encoder.idle() && encoder.failure().isEmpty()) {
        frame_.pump();
        if (sinceTick.elapsed() >= RealTimeTicker::kPollMs) {
            sinceTick.restart();
            // Remembers whether any tick was shown, so the status text is put back only when it
            // was replaced.
            counted = ShowWaitTick(wait, ++tick) || counted;
        }
        QThread::msleep(RealTimeTicker::kSliceMs);
    }
    if (counted) {
        frame_.progress.setText(wait.statusText);
    }
}

// Segments are joined in the order given, the same order used for chapter times and the audio
// hash.
Outcome AudioMaking::publish(ResultTarget& result, const QList<EncodedSegment>& segments,
                             bool long_, AudioTags& tags, ChapterClock& clock) {
    // Every result is put in place whole, under a temporary name first.
    const auto publish = [&] {
        // Chapter times come from each segment's sample count at 22050 Hz.
        const ChapterClock::Timing timing = clock.time(segments, kSampleRate);
        tags.chapters = timing.chapters;
        tags.lengthMs = timing.lengthMs;
        QStringList files;
        for (const EncodedSegment& segment : segments) {
            files.append(segment.mp3);
        }
        const QByteArray info = InfoFrame({FirstFrameHeader(files), timing.frames,
                                           timing.audioBytes, timing.delay, timing.padding});
        // The audio byte count covers the info frame plus the segment files, which is what
        // ReadFinishedMp3 checks against the file size after the tag.
        tags.audioBytes = info.size() + timing.audioBytes;
        ContentHash audio;  // the bytes after the tag, as the result will hold them
        audio.add(info);
        for (const EncodedSegment& segment : segments) {
            // A segment that cannot be read ends publishing, before anything is written.
            if (audio.addFile(segment.mp3) < 0) {
                throw AppError::cannotRead(segment.mp3, QStringLiteral("it cannot be read"));
            }
        }
        tags.audioHash = audio.hex();
        // What a killed run left beside the result goes before this one is written.
        const QString folder = FolderPart(result.path);
        if (!folder.isEmpty() && !QDir().mkpath(folder)) {
            throw AppError::cannotWrite(folder, QStringLiteral("the folder cannot be made"));
        }
        // A bare file name has no folder part, so leftovers are cleared in the current folder.
        ReplacingFile::RemoveLeftovers(folder.isEmpty() ? QStringLiteral(".") : folder);
        // The join may put the result under a different name; that name is stored back into
        // result.path, where convertInto compares it with the wanted one.
        result.path = JoinMp3FilesInto(frame_.host, files, result.path, result.replaces,
                                       result.next, RenderAudioTags(tags) + info);
    };
    Procedure& proc = *frame_.proc;
    // With more than one piece, the progress moves on and events are pumped before joining; a
    // single piece is published in one plain step.
    const bool published = long_ ? proc.step([&] {
        frame_.advance();
        frame_.pump();
        publish();
    })
                                 : proc.step(publish);
    if (!published) {
        return proc.lastFailure();
    }
    return Succeeded();
}

// Any failure in cut or speak is turned into a passing failure. A failure in publish is returned
// as it is.
Outcome AudioMaking::make(ResultTarget& result, const QList<SpokenPart>& parts, AudioTags& tags,
                          ChapterClock& clock) {
    QList<Piece> pieces;
    Outcome made = cut(parts, pieces);
    // What is finished is kept for the next run until the result is made.
    std::optional<KeptAudio> kept;
    // Audio is kept only for a result with a fingerprint, keyed by the piece files and their
    // gains, so a change to either gives a different key.
    if (made && !tags.fingerprint.isEmpty()) {
        QStringList files;
        QList<double> gains;
        for (const Piece& piece : pieces) {
            files.append(piece.text);
            gains.append(piece.gain);
        }
        // Constructed only after a successful cut, because the key needs every piece.
        kept.emplace(OcrCache::UserCacheFolder(), tags.fingerprint, KeptAudio::KeyOf(files, gains));
    }
    QList<EncodedSegment> segments;  // in the order they are joined
    if (made) {
        frame_.progress.setPhase(QStringLiteral("speaking"));
        made = speak(pieces, clock, kept ? &*kept : nullptr, segments);
    }
    if (!made) {
        // The work folder goes with the segments made so far. The text is ready: what fails
        // now is the machine's (a full disk, a stalled or killed tool), not the document's.
        return Failure::passing(made.failure().words);
    }
    frame_.advance();
    frame_.progress.setPhase(QStringLiteral("writing the MP3 file"));
    // A result that cannot be written for a reason that stays (no permission, a name too long)
    // is no failure that passes.
    made = publish(result, segments, pieces.size() > 1, tags, clock);
    // The kept audio is marked done only once the result is written.
    if (made && kept) {
        kept->done();
    }
    return made;
}

}  // namespace pv
