#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace pv {

// A fast 128-bit hash (xxHash's XXH3-128) of bytes given in any number of pieces: what a
// document or an MP3's audio holds, so that a changed byte anywhere is seen. Not for secrets.
class ContentHash {
  public:
    ContentHash();
    ~ContentHash();
    ContentHash(const ContentHash&) = delete;
    ContentHash& operator=(const ContentHash&) = delete;

    void add(const QByteArray& bytes);
    // Adds a regular file's bytes from `offset` to its end, read in large blocks; the count
    // added, or -1 when it is no regular file or cannot be read (a FIFO is not waited on). A
    // failed read may have added part of the file.
    qint64 addFile(const QString& path, qint64 offset = 0);
    // 32 lowercase hex digits of the bytes added so far.
    QString hex() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace pv
