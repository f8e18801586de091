#pragma once

#include <sys/types.h>
#include <QString>
#include <QStringList>

namespace pv {

// One run of the speaker program, reading its input from a file and writing its frames to
// another; its complaints come back through a pipe, so they arrive even when the disk is full.
// Ending the object ends the program.
class SpeakerProcess {
  public:
    // Starts the program; throws SpeechError when it cannot be started.
    SpeakerProcess(const QString& program, const QStringList& arguments, const QString& input,
                   const QString& output);
    ~SpeakerProcess();
    SpeakerProcess(const SpeakerProcess&) = delete;
    SpeakerProcess& operator=(const SpeakerProcess&) = delete;

    // Waits up to `ms` for the program to end; true once it has.
    bool waitForEnd(int ms);
    // Whether it ended by itself with status 0 (after waitForEnd returned true).
    bool succeeded() const { return ended_ && status_ == 0; }
    // "exit status 3", "killed by signal 9".
    QString endText() const;
    // The end of what it wrote to standard error (once it has ended).
    QString errors();

  private:
    pid_t pid_ = -1;
    int errorPipe_ = -1;  // the reading end
    bool ended_ = false;
    int status_ = 0;
    int signal_ = 0;
};

// The speaker program beside the running one, or where an installed layout keeps it; "" when
// there is none.
QString SpeakerProgram();

}  // namespace pv
