/*
 * Runs several speaker programs at once, each on its own group of chunks, and hands their audio on
 * strictly in start order. start writes a group's chunks to an input file in a scratch folder and
 * launches a SpeakerProcess that writes frames to an output file. deliverFirst waits for the front
 * group's program to end, treating a non-growing output file as a stall. It then replays the
 * frames to the SpeechOutput callbacks and removes the group. delivered_ keeps a running sample
 * count, so marks that each program counts from its own start become positions from the first
 * group's first sample.
 */
#include "speech/speaker_groups.h"

#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "core/private_temp_folder.h"
#include "speech/speaker_frames.h"
#include "speech/speaker_process.h"

namespace pv {

namespace {

constexpr int kWaitSliceMs = 15;

}  // namespace

// The arguments are built once and shared by every group; --parent passes this process's id.
SpeakerGroups::SpeakerGroups(const QString& program, const SpeakSettings& settings)
    : program_(program), arguments_{QStringLiteral("--voice"),  settings.voice.text(),
                                    QStringLiteral("--volume"), QString::number(settings.volume),
                                    QStringLiteral("--rate"),   QString::number(settings.rate),
                                    QStringLiteral("--parent"), QString::number(getpid())} {
    folder_ = settings.scratchFolder;
    // A stallSeconds of zero or less keeps the default of 180.
    if (settings.stallSeconds > 0) {
        stallSeconds_ = settings.stallSeconds;
    }
    // With no scratch folder given, a QTemporaryDir is made under the private temp folder and
    // owned here.
    if (folder_.isEmpty()) {
        const TempFolderResult temp = OpenPrivateTempFolder();
        if (!temp.ok()) {
            throw SpeechError(temp.error);
        }
        ownFolder_.emplace(temp.path + QStringLiteral("/speaking-XXXXXX"));
        if (!ownFolder_->isValid()) {
            throw SpeechError(ownFolder_->errorString());
        }
        folder_ = ownFolder_->path();
    }
}

SpeakerGroups::~SpeakerGroups() {
    for (Group& group : groups_) {
        remove(group);
    }
}

void SpeakerGroups::remove(Group& group) {
    group.process.reset();
    QFile::remove(group.input);
    QFile::remove(group.output);
}

void SpeakerGroups::start(const QStringList& chunks) {
    // The process id and a running counter make each group's stem unique, for example
    // "speaker-1234-0" with ".txt" for input and ".pcm" for output.
    const QString stem = folder_ + QStringLiteral("/speaker-%1-%2").arg(getpid()).arg(started_++);
    Group group{stem + QStringLiteral(".txt"), stem + QStringLiteral(".pcm"), nullptr,
                chunks.size()};
    QFile input(group.input);
    if (!input.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw SpeechError(
            QStringLiteral("Cannot write %1: %2").arg(group.input, input.errorString()));
    }
    for (const QString& chunk : chunks) {
        WriteChunk(input, chunk);
    }
    // Closing before the error check means that buffered writes which fail on flush are also
    // caught.
    input.close();
    if (input.error() != QFileDevice::NoError) {
        QFile::remove(group.input);
        throw SpeechError(
            QStringLiteral("Cannot write %1: %2").arg(group.input, input.errorString()));
    }
    try {
        group.process =
            std::make_unique<SpeakerProcess>(program_, arguments_, group.input, group.output);
    } catch (...) {
        // When the program cannot be started, the group's files are removed before the error goes
        // on.
        remove(group);
        throw;
    }
    groups_.push_back(std::move(group));
}

bool SpeakerGroups::deliverFirst(const SpeechOutput& output) {
    if (groups_.empty()) {
        return false;
    }
    // A SpeechOutput without a stopped callback never counts as stopped.
    const auto stopped = [&output] { return output.stopped && output.stopped(); };
    Group& group = groups_.front();
    // Its output growing is its progress.
    qint64 written = -1;
    QElapsedTimer sinceGrowth;
    sinceGrowth.start();
    do {
        if (stopped()) {
            return false;
        }
        const qint64 size = QFileInfo(group.output).size();
        if (size != written) {
            written = size;
            sinceGrowth.restart();
        } else if (sinceGrowth.elapsed() >= qint64{stallSeconds_} * 1000) {
            throw SpeechError(
                QStringLiteral("The speaker program made no progress for %1 seconds and was ended")
                    .arg(stallSeconds_));
        }
    } while (!group.process->waitForEnd(kWaitSliceMs));
    QFile frames(group.output);
    if (!frames.open(QIODevice::ReadOnly)) {
        throw SpeechError(
            QStringLiteral("The speaker program wrote nothing: %1").arg(frames.errorString()));
    }
    qint64 samples = 0;
    qsizetype chunksSpoken = 0;
    while (const std::optional<Frame> frame = ReadFrame(frames)) {
        switch (frame->kind) {
            case FrameKind::Samples: {
                // The payload bytes halve to a sample count, so an odd trailing byte is dropped.
                const int count = static_cast<int>(frame->payload.size() / sizeof(short));
                samples += count;
                if (!output.samples(reinterpret_cast<const short*>(frame->payload.constData()),
                                    count)) {
                    // Returns with the group still at the front of the queue and delivered_
                    // unchanged.
                    return false;
                }
                break;
            }
            case FrameKind::Mark:
                if (output.marks) {
                    int mark = 0;
                    qint64 at = 0;
                    ReadMarkFrame(frame->payload, &mark, &at);
                    // A mark at sample 100 of a group that follows 44100 already delivered samples
                    // is reported at 44200.
                    output.marks(mark, delivered_ + at);
                }
                break;
            case FrameKind::ChunkEnd:
                if (output.chunkSpoken) {
                    // The argument is true only at the group's last chunk.
                    output.chunkSpoken(++chunksSpoken == group.chunks);
                }
                break;
            case FrameKind::NoVoice:
                throw VoiceUnavailable(QString::fromUtf8(frame->payload));
            case FrameKind::Failed:
                throw SpeechError(QString::fromUtf8(frame->payload));
        }
    }
    // Frames are replayed before the exit status is checked, so a failing program's audio is heard
    // before its error is thrown.
    if (!group.process->succeeded()) {
        const QString errors = group.process->errors();
        throw SpeechError(QStringLiteral("The speaker program ended with %1%2")
                              .arg(group.process->endText(),
                                   errors.isEmpty() ? QString() : QStringLiteral(": ") + errors));
    }
    // delivered_ advances only after a whole group has been handed on.
    delivered_ += samples;
    frames.close();
    remove(group);
    groups_.pop_front();
    return true;
}

}  // namespace pv
