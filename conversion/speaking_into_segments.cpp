#include "conversion/speaking_into_segments.h"

#include <QFile>
#include <atomic>
#include <chrono>
#include <deque>
#include <exception>
#include <future>
#include <mutex>
#include <thread>

#include "audio/peak_limiter.h"
#include "core/procedure.h"
#include "core/stop_request.h"

namespace pv {

namespace {

constexpr qint64 kReadBlock = 512;  // about half a minute of speech
constexpr std::chrono::milliseconds kPumpInterval{15};

// Hands the piece to the engine in blocks that end at a sentence end where there is one, else at
// a space, so a run of pause commas or a word is never cut in two.
qsizetype sentenceEnd(const QByteArray& text) {
    for (qsizetype i = text.size() - 2; i > 0; --i) {
        const char c = text[i];
        if (text[i + 1] == ' ' && (c == '.' || c == '!' || c == '?' || c == ',')) {
            // Past the mark's pause commas and the space.
            qsizetype end = i + 1;
            while (end < text.size() && (text[end] == ',' || text[end] == ' ')) {
                ++end;
            }
            return end;
        }
    }
    return 0;
}

// Where the first mark after the start of `text[0, end)` begins, a run of marks counting as one;
// `end` when there is none. A mark is reported only at the start of what the engine is given.
qsizetype firstMarkAfterStart(const QByteArray& text, qsizetype end) {
    const auto isMarkAt = [&text](qsizetype i) {
        // U+E000..U+F8FF in UTF-8.
        const auto lead = static_cast<unsigned char>(text[i]);
        return i + 2 < text.size() &&
               (lead == 0xEE || (lead == 0xEF && static_cast<unsigned char>(text[i + 1]) < 0xA4));
    };
    qsizetype i = 0;
    while (i < end && isMarkAt(i)) {
        i += 3;
    }
    for (; i < end; ++i) {
        if (isMarkAt(i)) {
            return i;
        }
    }
    return end;
}

// Hands the piece on in chunks from where the file stands, and knows where the text spoken so far
// ends (the engine's thread).
class PieceReader {
  public:
    PieceReader(QFile& file, std::atomic<qint64>& given)
        : file_(file), given_(given), spokenEnd_(given) {}
    // The oldest chunk given is spoken.
    void chunkSpoken() {
        if (!chunkEnds_.empty()) {
            spokenEnd_ = chunkEnds_.front();
            chunkEnds_.pop_front();
        }
    }
    qint64 spokenEnd() const { return spokenEnd_; }
    // Each chunk is cut from the block of text that starts where it does, whatever came before,
    // so a run that goes on from a chunk's start cuts every later chunk as an uninterrupted run
    // does, and speaks the same audio.
    bool next(QString& chunk) {
        qsizetype window = kReadBlock;
        while (true) {
            while (pending_.size() < window && !file_.atEnd()) {
                const QByteArray block = file_.read(window - pending_.size());
                if (block.isEmpty()) {
                    break;
                }
                pending_ += block;
            }
            if (pending_.isEmpty()) {
                return false;
            }
            const QByteArray block = pending_.left(window);
            const bool last = file_.atEnd() && pending_.size() <= window;
            qsizetype cut = last ? block.size() : sentenceEnd(block);
            if (cut <= 0) {
                cut = block.lastIndexOf(' ') + 1;
            }
            if (cut <= 0) {
                // One very long word: read on, whatever was read before.
                if (window < 4 * kReadBlock && (pending_.size() > window || !file_.atEnd())) {
                    window += kReadBlock;
                    continue;
                }
                cut = block.size();
                while (cut > 1 && cut < pending_.size() &&
                       (static_cast<unsigned char>(pending_[cut]) & 0xC0) == 0x80) {
                    --cut;  // not within a character
                }
            }
            cut = firstMarkAfterStart(pending_, cut);
            chunk = QString::fromUtf8(pending_.constData(), cut);
            pending_.remove(0, cut);
            given_ += cut;
            chunkEnds_.push_back(given_);
            return true;
        }
    }

  private:
    QFile& file_;
    std::atomic<qint64>& given_;
    std::deque<qint64> chunkEnds_;
    qint64 spokenEnd_;
    QByteArray pending_;
};

}  // namespace

QString VoiceAdvice(const QString& engineDescription) {
    return engineDescription +
           QStringLiteral("\r\rPlease try selecting another voice from the dropdown.");
}

namespace {

// What the engine's thread hands to this one: finished segments and spoken marks.
class SegmentMailbox {
  public:
    struct Mark {
        int mark;
        int index;
        qint64 sample;
    };
    struct Finished {
        int index;
        std::vector<short> samples;
        qint64 textEnd;
        bool resumable;
    };
    void post(int index, std::vector<short>&& samples, qint64 textEnd, bool resumable) {
        const std::lock_guard lock(mutex_);
        segments_.push_back({index, std::move(samples), textEnd, resumable});
        undelivered_ = static_cast<int>(segments_.size());
    }
    // Segments posted and not yet handed on: they count against the run's bound on memory.
    int undelivered() const { return undelivered_; }
    void post(const Mark& mark) {
        const std::lock_guard lock(mutex_);
        marks_.append(mark);
    }
    // Hands on what came, marks first (they belong to segments not yet done).
    void deliver(const Segmenting& segmenting) {
        std::vector<Finished> segments;
        QList<Mark> marks;
        {
            const std::lock_guard lock(mutex_);
            segments.swap(segments_);
            marks.swap(marks_);
            undelivered_ = 0;
        }
        for (const Mark& m : marks) {
            if (segmenting.marked) {
                segmenting.marked(m.mark, m.index, m.sample);
            }
        }
        for (Finished& segment : segments) {
            if (segmenting.ends) {
                segmenting.ends(segment.index, segment.textEnd, segment.resumable);
            }
            if (segmenting.done) {
                segmenting.done(segment.index, std::move(segment.samples));
            }
        }
    }

  private:
    std::mutex mutex_;
    std::vector<Finished> segments_;
    QList<Mark> marks_;
    std::atomic<int> undelivered_{0};
};

// Whether the engine's speaking failed, and why.
Outcome OutcomeOf(Host& host, std::future<void>& spoken) {
    try {
        spoken.get();
    } catch (const VoiceUnavailable& e) {
        host.message(VoiceAdvice(e.description()));
        return e.failure();
    } catch (const SpeechError& e) {
        return e.failure();  // part of the piece was not spoken
    }
    return Succeeded();
}

// The audio of the segment being spoken, on the engine's thread.
struct OpenSegment {
    int index = 0;
    std::vector<short> samples;
};

}  // namespace

namespace {

// Cuts the engine's audio into segments and posts them, on the engine's thread. A segment ends
// between two chunks, counted in audio, so the cuts fall in the same places at every run; it also
// ends where a group of chunks does, a point a later run may go on from: the rest starts in a
// fresh speaker and limiter, so it sounds as in an uninterrupted run.
class SegmentCutter {
  public:
    SegmentCutter(const Segmenting& segmenting, SegmentMailbox& mailbox, PieceReader& reader,
                  std::function<bool()> stopped)
        : segmenting_(segmenting),
          mailbox_(mailbox),
          reader_(reader),
          stopped_(std::move(stopped)) {
        open_.index = segmenting.firstIndex;
    }
    bool add(const short* samples, int count) {
        if (segmenting_.limiter != nullptr) {
            segmenting_.limiter->add(samples, count, open_.samples);
        } else {
            open_.samples.insert(open_.samples.end(), samples, samples + count);
        }
        return !stopped_();
    }
    void mark(int mark, qint64 sample) {
        mailbox_.post({mark, open_.index, std::max<qint64>(0, sample - before_)});
    }
    void chunkSpoken(bool endsGroup) {
        if (segmenting_.limiter != nullptr) {
            if (endsGroup) {
                segmenting_.limiter->restart(open_.samples);
            } else {
                segmenting_.limiter->flush(open_.samples);
            }
        }
        reader_.chunkSpoken();
        const auto size = static_cast<qint64>(open_.samples.size());
        const bool whole = segmenting_.samplesPerSegment <= 0;  // one segment for the piece
        if (size == 0 || whole || (!endsGroup && size < segmenting_.samplesPerSegment)) {
            return;
        }
        // Holds the engine while too many segments wait for an encoder, or for this thread to
        // hand them on: a speaker's whole group of audio arrives at once.
        while ((mailbox_.undelivered() > 0 || (segmenting_.mayGoOn && !segmenting_.mayGoOn())) &&
               !stopped_()) {
            std::this_thread::sleep_for(kPumpInterval);
        }
        before_ += size;
        mailbox_.post(open_.index++, std::move(open_.samples), reader_.spokenEnd(), endsGroup);
        open_.samples = {};
        open_.samples.reserve(static_cast<std::size_t>(segmenting_.samplesPerSegment));
    }
    // The last segment, once the engine is done: `textEnd` -1 when it may end within a chunk.
    void finish(qint64 textEnd) {
        if (segmenting_.limiter != nullptr) {
            segmenting_.limiter->flush(open_.samples);
        }
        // The text ended just as a segment did: no segment of silence to encode.
        if (open_.index == segmenting_.firstIndex || !open_.samples.empty()) {
            mailbox_.post(open_.index, std::move(open_.samples), textEnd, textEnd >= 0);
        }
    }

  private:
    const Segmenting& segmenting_;
    SegmentMailbox& mailbox_;
    PieceReader& reader_;
    std::function<bool()> stopped_;
    OpenSegment open_;
    qint64 before_ = 0;  // samples of the call in segments already posted
};

}  // namespace

Outcome SpeakToSegments(Host& host, SpeechEngine& engine, const QString& textFile,
                        const SpeakSettings& settings, const Segmenting& segmenting,
                        const StopRequest* stop) {
    Procedure proc(host, ReportLocation::SpeakToWav);
    QFile piece(textFile);
    const bool readable = proc.step([&] {
        if (!piece.open(QIODevice::ReadOnly) || !piece.seek(segmenting.startByte)) {
            throw AppError::cannotRead(textFile, piece.errorString());
        }
    });
    host.pumpEvents();

    SegmentMailbox mailbox;
    std::atomic<qint64> given{segmenting.startByte};
    PieceReader reader(piece, given);
    const auto stopped = [stop, &segmenting] {
        return (stop != nullptr && stop->requested()) || (segmenting.failed && segmenting.failed());
    };
    SegmentCutter cutter(segmenting, mailbox, reader, stopped);
    SpeechOutput output;
    output.samples = [&cutter](const short* samples, int count) {
        return cutter.add(samples, count);
    };
    output.marks = [&cutter](int mark, qint64 sample) { cutter.mark(mark, sample); };
    output.chunkSpoken = [&cutter](bool endsGroup) { cutter.chunkSpoken(endsGroup); };
    output.stopped = stopped;
    auto spoken = std::async(std::launch::async, [&] {
        engine.speak(
            [&](QString& chunk) { return piece.isOpen() && !stopped() && reader.next(chunk); },
            settings, output);
    });
    while (spoken.wait_for(kPumpInterval) != std::future_status::ready) {
        host.pumpEvents();
        mailbox.deliver(segmenting);
        if (segmenting.whileWaiting) {
            segmenting.whileWaiting();
        }
    }
    mailbox.deliver(segmenting);
    if (stop != nullptr) {
        stop->throwIfRequested();
    }
    Outcome said = OutcomeOf(host, spoken);
    if (said && !readable) {
        said = Failure::passing(proc.lastFailure().words);
    }
    cutter.finish(said && !stopped() ? reader.spokenEnd() : -1);
    mailbox.deliver(segmenting);
    return said;
}

}  // namespace pv
