/*
 * Starts the speaker program with posix_spawn. Its standard input is opened from the input file,
 * its standard output is created or truncated onto the output file with mode 0600, and its
 * standard error goes into a close-on-exec pipe. The parent polls waitpid without blocking to
 * learn when it ends, keeps its exit status or signal, and reads the pipe only after that.
 * Destroying a program that is still running kills it and reaps it.
 */
#include "speech/speaker_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "core/program_folder.h"
#include "speech/speech_engine.h"

extern char** environ;

namespace pv {

namespace {

constexpr int kPollMs = 5;
constexpr qsizetype kErrorsKept = 2048;
const char kSpeakerName[] = "pagevoice-speaker";

}  // namespace

SpeakerProcess::SpeakerProcess(const QString& program, const QStringList& arguments,
                               const QString& input, const QString& output) {
    // The byte arrays in strings own the text that argv points into, and strings is not resized
    // once those pointers are taken.
    std::vector<QByteArray> strings;
    strings.push_back(program.toLocal8Bit());
    for (const QString& argument : arguments) {
        strings.push_back(argument.toLocal8Bit());
    }
    std::vector<char*> argv;
    for (QByteArray& s : strings) {
        argv.push_back(s.data());
    }
    argv.push_back(nullptr);
    const QByteArray in = input.toLocal8Bit();
    const QByteArray out = output.toLocal8Bit();
    int errorPipe[2] = {-1, -1};
    // O_CLOEXEC keeps both ends out of any spawned program. The child still gets the write end,
    // because the dup2 onto fd 2 gives it a new descriptor without that flag.
    if (pipe2(errorPipe, O_CLOEXEC) != 0) {
        throw SpeechError(QStringLiteral("The speaker program could not be started: %1")
                              .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.constData(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, errorPipe[1], STDERR_FILENO);
    // argv[0] is used as a path as given, since posix_spawn, unlike posix_spawnp, does not search
    // PATH.
    const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end at once, so that reading the pipe can reach end of file once
    // the child's copies are closed.
    close(errorPipe[1]);
    errorPipe_ = errorPipe[0];
    if (failed != 0) {
        pid_ = -1;
        close(errorPipe_);
        errorPipe_ = -1;
        throw SpeechError(QStringLiteral("The speaker program %1 could not be started: %2")
                              .arg(program, QString::fromLocal8Bit(std::strerror(failed))));
    }
}

SpeakerProcess::~SpeakerProcess() {
    if (pid_ > 0 && !ended_) {
        // After SIGKILL, waitpid blocks, retrying on EINTR, until the child is reaped.
        kill(pid_, SIGKILL);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (errorPipe_ >= 0) {
        close(errorPipe_);
    }
}

QString SpeakerProcess::errors() {
    QByteArray text;
    // Reading waits for the program to end, so the read runs until end of file rather than
    // blocking while the child still holds the pipe. Only the last kErrorsKept, 2048, bytes are
    // kept.
    if (errorPipe_ >= 0 && ended_) {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = read(errorPipe_, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
            text.append(buffer, n > 0 ? n : 0);
            if (text.size() > kErrorsKept) {
                text.remove(0, text.size() - kErrorsKept);
            }
        }
    }
    return QString::fromLocal8Bit(text).trimmed();
}

bool SpeakerProcess::waitForEnd(int ms) {
    if (ended_ || pid_ <= 0) {
        return true;
    }
    // The loop polls every kPollMs, 5 ms. With ms at 15 it checks at 0, 5, 10 and 15 before
    // returning false; with ms at 0 it checks once.
    for (int waited = 0;; waited += kPollMs) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            ended_ = true;
            // A program killed by a signal keeps status -1 with its signal number, so succeeded is
            // false for it.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            signal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            return true;
        }
        if (done < 0 && errno != EINTR) {
            ended_ = true;  // reaped elsewhere: nothing more to learn
            status_ = -1;
            return true;
        }
        if (waited >= ms) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
}

QString SpeakerProcess::endText() const {
    if (signal_ != 0) {
        return QStringLiteral("killed by signal %1").arg(signal_);
    }
    return QStringLiteral("exit status %1").arg(status_);
}

// Looks up the helper named kSpeakerName through HelperProgram.
QString SpeakerProgram() {
    return HelperProgram(kSpeakerName);
}

}  // namespace pv
