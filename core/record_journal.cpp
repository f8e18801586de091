/*
 * Keeps an append-only, locked file of framed records. open() takes an exclusive flock and rewinds
 * reading to offset 0; next() walks the records from there, advancing soundEnd_; append() writes
 * after the last sound one. soundEnd_ is the shared cursor: reading moves it forward and
 * dropAfter() moves it back. The first append after either cuts the file there, and cut_ records
 * that so later reads stop. Each record is 8 header bytes, the payload and a 32-byte checksum
 * computed over header and payload together, so a damaged length fails the check as well.
 */
#include "core/record_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

#include "core/content_hash.h"

namespace pv {

namespace {

const QByteArray kMagic = QByteArrayLiteral("PVJ1");
constexpr int kLengthBytes = 4;
constexpr int kHeaderBytes = 8;  // the magic, then the payload's length
constexpr int kChecksumBytes = 32;
// No record comes near it; a longer "length" is damage.
constexpr qint64 kLargestRecord = qint64{64} << 20;

QByteArray checksumOf(const QByteArray& header, const QByteArray& payload) {
    ContentHash hash;
    hash.add(header);
    hash.add(payload);
    return hash.hex().toLatin1();
}

// Little-endian: a length of 300 puts the bytes 0x2C, 0x01, 0, 0 after the magic.
QByteArray headerFor(qint64 length) {
    QByteArray header = kMagic;
    for (int i = 0; i < kLengthBytes; ++i) {
        header.append(static_cast<char>((length >> (8 * i)) & 0xFF));
    }
    return header;
}

// Reads the four bytes back from the highest, so 0x2C, 0x01, 0, 0 gives 300; the result can reach
// 2^32 - 1, which next() bounds before allocating.
qint64 lengthIn(const QByteArray& header) {
    qint64 length = 0;
    for (int i = kLengthBytes - 1; i >= 0; --i) {
        length = (length << 8) | static_cast<unsigned char>(header[kMagic.size() + i]);
    }
    return length;
}

// Loops because write may take fewer bytes than asked; an error or a zero-byte write ends it with
// false.
bool writeAll(int fd, const QByteArray& bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n <= 0) {
            return false;
        }
        done += n;
    }
    return true;
}

// True when no other process holds the file.
bool isFree(const QString& path) {
    // A file that cannot even be opened counts as held, so Trim leaves it alone.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

}  // namespace

RecordJournal::~RecordJournal() {
    close();
}

void RecordJournal::close() {
    if (fd_ >= 0) {
        ::close(fd_);  // lets go of the lock
        fd_ = -1;
    }
}

bool RecordJournal::open() {
    close();
    if (!QDir().mkpath(QFileInfo(path_).path())) {
        return false;
    }
    fd_ = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // When another process already holds the lock, the descriptor is closed again, so open()
    // returns false.
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        close();
    }
    soundEnd_ = 0;
    cut_ = false;
    return fd_ >= 0;
}

bool RecordJournal::readExactly(char* into, qint64 count) {
    qint64 done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd_, into + done, static_cast<size_t>(count - done));
        if (n <= 0) {
            return false;
        }
        done += n;
    }
    return true;
}

std::optional<QByteArray> RecordJournal::next() {
    // Seeks each time because append() leaves the offset past what it wrote; once the tail has
    // been cut, reading stops.
    if (fd_ < 0 || cut_ || ::lseek(fd_, soundEnd_, SEEK_SET) != soundEnd_) {
        return std::nullopt;
    }
    QByteArray header(kHeaderBytes, Qt::Uninitialized);
    if (!readExactly(header.data(), kHeaderBytes) || !header.startsWith(kMagic)) {
        return std::nullopt;
    }
    const qint64 length = lengthIn(header);
    if (length > kLargestRecord) {
        return std::nullopt;
    }
    QByteArray payload(length, Qt::Uninitialized);
    QByteArray checksum(kChecksumBytes, Qt::Uninitialized);
    if (!readExactly(payload.data(), length) || !readExactly(checksum.data(), kChecksumBytes) ||
        checksum != checksumOf(header, payload)) {
        return std::nullopt;
    }
    // A 100-byte payload moves the cursor by 8 + 100 + 32 = 140.
    soundEnd_ += kHeaderBytes + length + kChecksumBytes;
    return payload;
}

bool RecordJournal::append(const QByteArray& record) {
    if (fd_ < 0 || record.size() > kLargestRecord) {
        return false;
    }
    // Only the first append after a read or dropAfter() truncates, dropping a damaged or unread
    // tail.
    if (!cut_) {
        if (::ftruncate(fd_, soundEnd_) != 0) {
            return false;
        }
        cut_ = true;
    }
    const QByteArray header = headerFor(record.size());
    const bool written = ::lseek(fd_, soundEnd_, SEEK_SET) == soundEnd_ &&
                         writeAll(fd_, header + record + checksumOf(header, record)) &&
                         ::fsync(fd_) == 0;
    if (!written) {
        // A part written is cut off again, so what follows starts at a record's end.
        [[maybe_unused]] const int ignored = ::ftruncate(fd_, soundEnd_);
        return false;
    }
    soundEnd_ += kHeaderBytes + record.size() + kChecksumBytes;
    return true;
}

// Moves the cursor only backward; an end past it or below 0 is ignored.
void RecordJournal::dropAfter(qint64 end) {
    if (end >= 0 && end <= soundEnd_) {
        soundEnd_ = end;
        cut_ = false;
    }
}

bool RecordJournal::clear() {
    if (fd_ < 0 || ::ftruncate(fd_, 0) != 0) {
        return false;
    }
    soundEnd_ = 0;
    cut_ = true;
    return true;
}

void RecordJournal::remove() {
    if (fd_ >= 0) {
        QFile::remove(path_);  // still held: no other process takes it up meanwhile
    }
    close();
}

void RecordJournal::Trim(const QString& folder, int maxDays, qint64 bound) {
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Time | QDir::Reversed);
    const QDateTime oldest = QDateTime::currentDateTimeUtc().addDays(-maxDays);
    qint64 total = 0;
    for (const QFileInfo& file : files) {
        total += file.size();
    }
    for (const QFileInfo& file : files) {
        const bool stale = file.lastModified().toUTC() < oldest;
        // Example: with bound 100 and sizes 60, 50, 40 oldest first, 150 is over, so the 60 goes;
        // 90 then fits, and the rest stay. A held file is skipped but still counts in the total.
        if ((stale || total > bound) && isFree(file.filePath()) && QFile::remove(file.filePath())) {
            total -= file.size();
        }
    }
}

}  // namespace pv
