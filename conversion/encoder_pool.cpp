#include "conversion/encoder_pool.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>

#include "base/file_utils.h"
#include "base/path_utils.h"
#include "base/run_and_wait.h"
#include "platform/child_process.h"
#include "platform/external_tools.h"

namespace pv {

struct EncoderPool::Job {
    QString wav;
    QString mp3;
    ChildProcess process;
    qint64 outputSize = -1;
    QElapsedTimer sinceGrowth;
};

EncoderPool::EncoderPool(int jobs, int stallSeconds)
    : jobs_(std::max(1, jobs)), stallSeconds_(stallSeconds) {}

EncoderPool::~EncoderPool() {
    endAll();
}

QStringList EncoderPool::Arguments(const QString& wav, const QString& mp3) {
    return {QStringLiteral("-h"), QStringLiteral("--noreplaygain"), QStringLiteral("-t"),
            PathArgument(wav), PathArgument(mp3)};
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
    const ToolResult result{job.process.exitCode(), job.process.errorOutput()};
    DeleteFileQuietly(job.wav);
    if (!result.succeeded() && failure_.isEmpty()) {
        failure_ = ToolFailure(QString::fromLatin1(kEncoderProgram), result);
    }
}

void EncoderPool::poll() {
    for (qsizetype i = 0; i < running_.size();) {
        Job& job = *running_[i];
        if (job.process.waitForEnd(0)) {
            finish(job);
            running_.removeAt(i);
            continue;
        }
        job.process.errorOutput();  // keeps only the end of what it says
        const qint64 size = QFileInfo(job.mp3).size();
        if (size != job.outputSize) {
            job.outputSize = size;
            job.sinceGrowth.restart();
        } else if (stallSeconds_ > 0 && job.sinceGrowth.elapsed() >= stallSeconds_ * qint64{1000}) {
            job.process.kill();
            if (failure_.isEmpty()) {
                failure_ = ToolFailure(QString::fromLatin1(kEncoderProgram),
                                       ToolResult{-1, {}, true}, stallSeconds_);
            }
            running_.removeAt(i);
            continue;
        }
        ++i;
    }
    while (failure_.isEmpty() && running_.size() < jobs_ && !queue_.isEmpty()) {
        const auto [wav, mp3] = queue_.takeFirst();
        auto job = std::make_shared<Job>();
        job->wav = wav;
        job->mp3 = mp3;
        job->sinceGrowth.start();
        const int error =
            job->process.start(QString::fromLatin1(kEncoderProgram), Arguments(wav, mp3));
        if (error != 0) {
            failure_ = ToolFailure(QString::fromLatin1(kEncoderProgram),
                                   ToolResult{kStartErrorBase + error, {}});
            break;
        }
        running_.append(job);
    }
    waiting_ = static_cast<int>(queue_.size());
}

}  // namespace pv
