#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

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
    // The same, but never replacing a file: when something stands at the name (another process
    // may have put it there meanwhile), the file goes to the name `next` gives, and so on. The
    // claim is atomic on every file system (a hard link where renaming without replacing is
    // refused, as over NFS). path() then says where it went.
    bool commitNew(const std::function<QString()>& next);

    const QString& path() const { return path_; }
    const QString& error() const { return error_; }
    // The errno of the step that failed; 0 when none has.
    int errorNumber() const { return errno_; }

    // The hidden name a file being written to `path` has meanwhile: ".book.mp3.part-HOST-PID-"
    // before six random characters, where HOST stands for this machine and PID for this process.
    // A long name is shortened so the hidden one still fits the file system's limit.
    static QByteArray TemporaryStem(const QString& path);
    // Removes from `folder` the files left by a writer of this machine that was killed: its
    // process is gone. Another machine's (a shared folder) are never touched. How many it removed.
    static int RemoveLeftovers(const QString& folder);

  private:
    bool fail(int err);
    bool close();
    void discard();

    QString path_;
    QByteArray temporary_;
    int fd_ = -1;
    QString error_;
    int errno_ = 0;
};

}  // namespace pv
