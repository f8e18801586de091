/*
 * Runs one external encoder process per queued WAV and MP3 pair, with at most jobs_ running at a
 * time. add() only queues a pair. poll() collects finished encoders, kills stalled ones, and then
 * starts queued pairs until the limit is reached. Only the first failure is kept, and after it
 * nothing more is started. waiting_ mirrors the queue length so that another thread can read it.
 */
#include "conversion/encoder_pool.h"

#include <algorithm>

#include "base/file_utils.h"
#include "base/run_and_wait.h"
#include "base/stall_watch.h"
#include "conversion/mp3_encoding.h"
#include "platform/child_process.h"
#include "platform/external_tools.h"

namespace pv {

struct EncoderPool::Job {
    // The watch must use this->mp3, because the mp3 parameter has already been moved from. The
    // member order (mp3 before watch) makes sure it is set first.
    Job(QString wav, QString mp3, int stallSeconds)
        : wav(std::move(wav)), mp3(std::move(mp3)), watch(this->mp3, stallSeconds) {}
    QString wav;
    QString mp3;
    ChildProcess process;
    StallWatch watch;
};

// A jobs value of 0 or less still allows one encoder.
EncoderPool::EncoderPool(int jobs, int stallSeconds)
    : jobs_(std::max(1, jobs)), stallSeconds_(stallSeconds) {}

EncoderPool::~EncoderPool() {
    endAll();
}

void EncoderPool::add(const QString& wav, const QString& mp3) {
    queue_.append({wav, mp3});
    waiting_ = static_cast<int>(queue_.size());
}

void EncoderPool::endAll() {
    for (const auto& job : running_) {
        job->process.kill();
    }
    running_.clear();
    queue_.clear();
    waiting_ = 0;
}

void EncoderPool::finish(Job& job) {
    // The exit code and error text are read first. The WAV is then deleted whether or not encoding
    // succeeded.
    const ToolResult result{job.process.exitCode(), job.process.errorOutput()};
    DeleteFileQuietly(job.wav);
    if (!result.succeeded() && failure_.isEmpty()) {
        failure_ = ToolFailure(QString::fromLatin1(kEncoderProgram), result);
    }
}

void EncoderPool::poll() {
    // The index moves on only when the job is kept, because removeAt shifts the next job into slot
    // i.
    for (qsizetype i = 0; i < running_.size();) {
        Job& job = *running_[i];
        if (job.process.waitForEnd(0)) {
            finish(job);
            running_.removeAt(i);
            continue;
        }
        job.process.errorOutput();  // keeps only the end of what it says
        if (job.watch.stalled()) {
            job.process.kill();
            if (failure_.isEmpty()) {
                // The result is marked as timed out, and stallSeconds_ is passed so the failure
                // can say how long it waited.
                failure_ = ToolFailure(QString::fromLatin1(kEncoderProgram),
                                       ToolResult{-1, {}, true}, stallSeconds_);
            }
            running_.removeAt(i);
            continue;
        }
        ++i;
    }
    // Once failure_ is set, queued pairs stay in the queue, so idle() stays false until endAll().
    while (failure_.isEmpty() && running_.size() < jobs_ && !queue_.isEmpty()) {
        const auto [wav, mp3] = queue_.takeFirst();
        auto job = std::make_shared<Job>(wav, mp3, stallSeconds_);
        const int error =
            job->process.start(QString::fromLatin1(kEncoderProgram), EncoderArguments(wav, mp3));
        if (error != 0) {
            // The start error is offset by kStartErrorBase so it cannot be mistaken for an exit
            // code. The pair has already been taken off the queue and is not added to running_.
            failure_ = ToolFailure(QString::fromLatin1(kEncoderProgram),
                                   ToolResult{kStartErrorBase + error, {}});
            break;
        }
        running_.append(job);
    }
    waiting_ = static_cast<int>(queue_.size());
}

}  // namespace pv
