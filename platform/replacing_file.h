#pragma once

#include <QByteArray>
#include <QString>

namespace pv {

// A file written under a temporary name beside its final one and renamed into place only when
// every byte is on disk: readers see the old file or the whole new one, never a part. The
// rename replaces whatever stands at the name (a link included) instead of writing through it.
// A file never committed is removed.
class ReplacingFile {
  public:
    explicit ReplacingFile(QString path) : path_(std::move(path)) {}
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // False, with error(), when the temporary file cannot be made.
    bool open();
    bool write(const QByteArray& bytes);
    // Flushes, closes and renames into place. False, with error(), when any step failed.
    bool commit();

    const QString& error() const { return error_; }

  private:
    bool fail(int err);
    void discard();

    QString path_;
    QByteArray temporary_;
    int fd_ = -1;
    QString error_;
};

}  // namespace pv
