/*
 * Runs a fixed pool of worker threads that turn queued sample buffers into MP3 files and hands the
 * results back in the order they were added. add() numbers each job and queues it; a worker takes
 * it under mutex_, encodes it outside the lock chunk by chunk and files it in finished_ under that
 * number. takeFinished() releases only the unbroken run starting at delivered_. stop_, waiting_
 * and failed_ are atomics read without the mutex.
 */
#include "audio/segment_encoder.h"

#include <algorithm>
#include <optional>

#include "audio/mp3_encoder.h"
#include "core/replacing_file.h"

namespace pv {

namespace {
// Samples per library call: small enough that a stop is seen within a few milliseconds.
constexpr int kChunk = 8192;
}  // namespace

// At least one worker starts, even for a jobs count of 0 or below.
SegmentEncoder::SegmentEncoder(int jobs, int sampleRate) : sampleRate_(sampleRate) {
    const int count = std::max(1, jobs);
    workers_.reserve(count);
    for (int i = 0; i < count; ++i) {
        workers_.emplace_back([this] { work(); });
    }
}

// endAll() comes first so that no worker is mid-job; only then does closing_ let each one return
// and be joined.
SegmentEncoder::~SegmentEncoder() {
    endAll();
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

void SegmentEncoder::add(std::vector<short> samples, const QString& mp3) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({added_++, std::move(samples), mp3});
        waiting_ = static_cast<int>(queue_.size());
    }
    wake_.notify_one();
}

QList<SegmentEncoder::Segment> SegmentEncoder::takeFinished() {
    std::lock_guard lock(mutex_);
    QList<Segment> ready;
    // Stops at the first gap: if segment 5 finishes before 4, nothing is returned until 4 arrives,
    // and then both are.
    for (auto it = finished_.find(delivered_); it != finished_.end();
         it = finished_.find(delivered_)) {
        ready.append(std::move(it->second));
        finished_.erase(it);
        ++delivered_;
    }
    return ready;
}

bool SegmentEncoder::idle() const {
    std::lock_guard lock(mutex_);
    return queue_.empty() && running_ == 0;
}

QString SegmentEncoder::failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

void SegmentEncoder::endAll() {
    std::unique_lock lock(mutex_);
    queue_.clear();
    waiting_ = 0;
    stop_ = true;
    // Workers notify after every job, so this wakes once the last running encode has seen stop_
    // and returned.
    wake_.wait(lock, [this] { return running_ == 0; });
    stop_ = false;
    // Numbers of dropped segments never finish: later ones start a fresh count.
    finished_.clear();
    delivered_ = added_;
}

void SegmentEncoder::work() {
    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock,
                       [this] { return closing_ || (!queue_.empty() && failure_.isEmpty()); });
            if (closing_) {
                return;
            }
            job = std::move(queue_.front());
            queue_.pop_front();
            waiting_ = static_cast<int>(queue_.size());
            ++running_;
        }
        Segment segment;
        const QString error = encode(job, segment);
        {
            std::lock_guard lock(mutex_);
            --running_;
            if (!error.isEmpty()) {
                if (failure_.isEmpty()) {
                    failure_ = error;
                    failed_ = true;
                }
            } else if (!stop_) {
                // encode() also returns no error when it quit for stop_, leaving the segment
                // unfinished, so a result seen during a stop is never filed.
                finished_.emplace(job.index, std::move(segment));
            }
        }
        // notify_all, since both endAll(), waiting for running_ to reach zero, and idle workers
        // wait on wake_.
        wake_.notify_all();
    }
}

QString SegmentEncoder::encode(const Job& job, Segment& segment) {
    segment.mp3 = job.mp3;
    try {
        std::optional<Mp3Encoder> encoder;
        {
            std::unique_lock lock(library_);
            encoder.emplace(sampleRate_);
        }
        ReplacingFile out(job.mp3);
        if (!out.open()) {
            return out.error();
        }
        const auto total = static_cast<qint64>(job.samples.size());
        for (qint64 at = 0; at < total; at += kChunk) {
            if (stop_) {
                return {};  // the file is not committed, so it does not appear
            }
            const int n = static_cast<int>(std::min<qint64>(kChunk, total - at));
            QByteArray bytes;
            {
                std::shared_lock lock(library_);
                bytes = encoder->encode(job.samples.data() + at, n);
            }
            if (!out.write(bytes)) {
                return out.error();
            }
        }
        QByteArray last;
        {
            std::shared_lock lock(library_);
            last = encoder->finish();
        }
        if (stop_) {
            return {};
        }
        if (!out.write(last) || !out.commit()) {
            return out.error();
        }
        segment.frames = encoder->frames();
        segment.samples = encoder->samplesTaken();
        segment.samplesPerFrame = encoder->samplesPerFrame();
        segment.delay = encoder->delay();
        segment.padding = encoder->padding();
        return {};
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    }
}

}  // namespace pv
