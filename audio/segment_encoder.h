#pragma once

#include <QList>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

namespace pv {

// Encodes segments of 16-bit mono samples into MP3 files in this process, on `jobs` worker
// threads, in the order the segments came: no WAV and no tool. Each file's bytes are those the
// lame tool writes for the same samples as a WAV. The owner polls it from its event loop;
// nothing here blocks but the destructor and endAll(), which wait for the workers' current
// chunk. A segment's file appears whole or not at all.
class SegmentEncoder {
  public:
    // What one finished segment holds: chapters are placed from these counts, no file is
    // measured. Its audio starts frames × samplesPerFrame into the joined stream's frames.
    struct Segment {
        QString mp3;
        qint64 frames = 0;
        qint64 samples = 0;  // taken from the speech
        int samplesPerFrame = 0;
        int delay = 0;    // silence before the first sample
        int padding = 0;  // silence after the last one
    };

    SegmentEncoder(int jobs, int sampleRate);
    ~SegmentEncoder();  // drops waiting segments and stops the running ones
    SegmentEncoder(const SegmentEncoder&) = delete;
    SegmentEncoder& operator=(const SegmentEncoder&) = delete;

    void add(std::vector<short> samples, const QString& mp3);
    // Segments finished since the last call, in the order they were added.
    QList<Segment> takeFinished();
    // Segments not yet started. Read from the engine's thread to hold it back, as the run holds
    // it back while `jobs` wait.
    int waiting() const { return waiting_; }
    int jobs() const { return static_cast<int>(workers_.size()); }
    bool idle() const;
    // Why a segment failed; "" while none has. Once one fails, no more are started.
    QString failure() const;
    bool failed() const { return failed_; }  // from any thread
    // Drops waiting segments and stops the running ones; a stopped file does not appear.
    void endAll();

  private:
    struct Job {
        qint64 index;
        std::vector<short> samples;
        QString mp3;
    };
    void work();
    // "" when the file is written, else why not; `segment` is filled in either way.
    QString encode(const Job& job, Segment& segment);

    const int sampleRate_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::map<qint64, Segment> finished_;  // by the order added
    qint64 added_ = 0;
    qint64 delivered_ = 0;
    int running_ = 0;
    QString failure_;
    bool closing_ = false;
    std::atomic<int> waiting_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> failed_{false};
    // Starting an encoder rewrites tables the library shares among all of its encoders (with
    // the same values); no encoder of this pool works meanwhile.
    std::shared_mutex library_;
    std::vector<std::thread> workers_;
};

}  // namespace pv
