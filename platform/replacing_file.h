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

    // The hidden name a file being written to `path` has meanwhile: ".book.mp3.part-HOST-PID-"
    // before six random characters, where HOST stands for this machine and PID for this process.
    // A long name is shortened so the hidden one still fits the file system's limit.
    static QByteArray TemporaryStem(const QString& path);
    // Removes from `folder` the files left by a writer of this machine that was killed: its
    // process is gone. Another machine's (a shared folder) are never touched. How many it removed.
    static int RemoveLeftovers(const QString& folder);

  private:
    bool fail(int err);
    void discard();

    QString path_;
    QByteArray temporary_;
    int fd_ = -1;
    QString error_;
};

}  // namespace pv
