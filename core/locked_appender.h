#pragma once

#include <QByteArray>
#include <QString>

namespace pv {

// Appends whole lines to a file that several processes may append to at once: each line is
// written under an exclusive lock, in one write, so lines never interleave.
class LockedAppender {
  public:
    explicit LockedAppender(QString path) : path_(std::move(path)) {}
    // False, with error(), when the line could not be added whole.
    bool append(const QByteArray& line);
    const QString& error() const { return error_; }

  private:
    QString path_;
    QString error_;
};

}  // namespace pv
