#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QProcess;

namespace pv {

// A program started as program plus argument list, never through a shell, with no input. Its
// standard output is discarded or written to a file; the end of its standard error is kept for
// reports.
class ChildProcess {
  public:
    ChildProcess();
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // 0 when started; else the error number of the failed start (53 not found, 70 denied).
    // Standard output goes to `outputFile` when one is named.
    int start(const QString& program, const QStringList& arguments,
              const QString& outputFile = QString());
    // Waits up to `ms` for the end; true once the program has ended.
    bool waitForEnd(int ms);
    bool running() const;
    int exitCode() const;
    void kill();
    // The last few kilobytes the program wrote to standard error so far.
    QByteArray errorOutput();

    static constexpr qsizetype kErrorOutputKept = 4096;

  private:
    std::unique_ptr<QProcess> process_;
    QByteArray errorOutput_;
};

// The executable that `program` names: itself when it holds a "/", else found on PATH; "" when
// there is none.
QString FindProgram(const QString& program);

}  // namespace pv
