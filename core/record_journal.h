#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace pv {

// A file of records that only grows, each record framed by its length and followed by a
// checksum, and on the disk (fsync) before append() returns: a process killed while writing one
// leaves a damaged tail, which reading stops at and appending cuts off. One process at a time
// holds the file (an advisory lock, let go when the process ends however it ends).
class RecordJournal {
  public:
    explicit RecordJournal(QString path) : path_(std::move(path)) {}
    ~RecordJournal();
    RecordJournal(const RecordJournal&) = delete;
    RecordJournal& operator=(const RecordJournal&) = delete;

    // Opens or makes the file (and its folder) and takes the lock; false when another process
    // holds it or the file cannot be opened.
    bool open();
    bool isOpen() const { return fd_ >= 0; }
    // The next sound record from the start; none at the end or at the first damaged one.
    std::optional<QByteArray> next();
    // Drops whatever follows the last sound record read, then adds `record`. False when it is not
    // whole on the disk.
    bool append(const QByteArray& record);
    // Drops every record.
    bool clear();
    // Where the records read so far end; dropAfter(it) makes the next append() cut the file there,
    // dropping the records read after it.
    qint64 readEnd() const { return soundEnd_; }
    void dropAfter(qint64 end);
    // Closes and deletes the file.
    void remove();
    const QString& path() const { return path_; }

    // Deletes the files in `folder` last written longer than `maxDays` ago, then the oldest
    // until the rest fit in `bound` bytes; a file another process holds is left alone.
    static void Trim(const QString& folder, int maxDays, qint64 bound);

  private:
    bool readExactly(char* into, qint64 count);
    void close();

    QString path_;
    int fd_ = -1;
    qint64 soundEnd_ = 0;  // where the records read so far end
    bool cut_ = false;     // the tail past soundEnd_ was cut off
};

}  // namespace pv
