#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QProcess;

namespace pv {

// A program started as program plus argument list, never through a shell, with no input and its
// output discarded.
class ChildProcess {
  public:
    ChildProcess();
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // 0 when started; else the error number of the failed start (53 not found, 70 denied).
    int start(const QString& program, const QStringList& arguments);
    // Waits up to `ms` for the end; true once the program has ended.
    bool waitForEnd(int ms);
    bool running() const;
    int exitCode() const;
    void kill();

  private:
    std::unique_ptr<QProcess> process_;
};

// The executable that `program` names: itself when it holds a "/", else found on PATH; "" when
// there is none.
QString FindProgram(const QString& program);

}  // namespace pv
