/*
 * Wraps a QProcess so that a tool runs with no input, its standard output sent to a file or
 * discarded, and its standard error read on demand into a bounded tail. start() resolves the
 * program with FindProgram and checks it before launching, so a missing or non-executable tool
 * comes back as a number rather than a Qt error. Callers then poll waitForEnd() or running(), read
 * errorOutput() and exitCode(), or kill().
 */
#include "core/child_process.h"

#include <sys/prctl.h>

#include <csignal>

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace pv {

namespace {
constexpr int kFileNotFound = 53;
constexpr int kPermissionDenied = 70;
}  // namespace

ChildProcess::ChildProcess() : process_(std::make_unique<QProcess>()) {}

ChildProcess::~ChildProcess() = default;

int ChildProcess::start(const QString& program, const QStringList& arguments,
                        const QString& outputFile) {
    const QString executable = FindProgram(program);
    if (executable.isEmpty()) {
        return kFileNotFound;
    }
    const QFileInfo info(executable);
    if (info.isDir() || !info.isExecutable()) {
        return kPermissionDenied;
    }
    process_->setProgram(executable);
    process_->setArguments(arguments);
    process_->setStandardInputFile(QProcess::nullDevice());
    process_->setStandardOutputFile(outputFile.isEmpty() ? QProcess::nullDevice() : outputFile);
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    // Standard error is made the read channel so that readAllStandardError in errorOutput() drains
    // what the tool wrote while it ran.
    process_->setReadChannel(QProcess::StandardError);
    // A tool ends with the program that started it, also when that one is killed.
    process_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process_->start(QIODevice::ReadOnly);
    // This waits with no time limit. A start that fails after the checks above counts as not found
    // only when the file has vanished in between; any other failure counts as denied.
    if (!process_->waitForStarted(-1)) {
        return process_->error() == QProcess::FailedToStart && !QFileInfo::exists(executable)
                   ? kFileNotFound
                   : kPermissionDenied;
    }
    return 0;
}

bool ChildProcess::waitForEnd(int ms) {
    if (process_->state() == QProcess::NotRunning) {
        return true;
    }
    return process_->waitForFinished(ms);
}

bool ChildProcess::running() const {
    return process_->state() != QProcess::NotRunning;
}

int ChildProcess::exitCode() const {
    // A crash reports -1, so it cannot be taken for an exit code the tool chose.
    return process_->exitStatus() == QProcess::CrashExit ? -1 : process_->exitCode();
}

void ChildProcess::kill() {
    process_->kill();
    // Waiting after the kill means the process has ended by the time this returns, so running() is
    // then false.
    process_->waitForFinished(-1);
}

QByteArray ChildProcess::errorOutput() {
    errorOutput_ += process_->readAllStandardError();
    // Only the newest kErrorOutputKept bytes are kept: with 4096 kept and 5000 gathered, the first
    // 904 are dropped.
    if (errorOutput_.size() > kErrorOutputKept) {
        errorOutput_.remove(0, errorOutput_.size() - kErrorOutputKept);
    }
    return errorOutput_;
}

QString FindProgram(const QString& program) {
    if (program.contains(u'/')) {
        return QFileInfo::exists(program) ? program : QString();
    }
    return QStandardPaths::findExecutable(program);
}

}  // namespace pv
