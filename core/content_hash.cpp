/*
 * Keeps one XXH3-128 streaming state behind a pointer, so xxhash.h stays out of the header. add()
 * and addFile() feed that state in call order, and hex() reads the digest without resetting it, so
 * more bytes may still be added afterwards. FileDescriptor closes the descriptor on each return
 * path of addFile().
 */
#include "core/content_hash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

#include <cerrno>
#include <vector>

namespace pv {

namespace {

// Large enough that the hash, not the reads, sets the pace.
constexpr size_t kBlock = size_t{4} << 20;

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

struct ContentHash::State {
    XXH3_state_t* xxh = XXH3_createState();
    ~State() { XXH3_freeState(xxh); }
};

ContentHash::ContentHash() : state_(std::make_unique<State>()) {
    // The state must be reset before its first update; a newly created state is not ready for use.
    XXH3_128bits_reset(state_->xxh);
}

ContentHash::~ContentHash() = default;

void ContentHash::add(const QByteArray& bytes) {
    XXH3_128bits_update(state_->xxh, bytes.constData(), static_cast<size_t>(bytes.size()));
}

qint64 ContentHash::addFile(const QString& path, qint64 offset) {
    // O_NONBLOCK keeps a FIFO from holding the open; the regular-file test turns it away.
    const FileDescriptor fd(::open(path.toUtf8().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    // A failed open, anything that is not a regular file, a negative offset, or a seek that does
    // not land on the offset gives -1 before any byte is hashed. An offset past the end seeks
    // fine, then reads nothing and returns 0.
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || offset < 0 ||
        ::lseek(fd.get(), offset, SEEK_SET) != offset) {
        return -1;
    }
    ::posix_fadvise(fd.get(), offset, 0, POSIX_FADV_SEQUENTIAL);
    std::vector<char> block(kBlock);
    qint64 added = 0;
    for (;;) {
        const ssize_t got = ::read(fd.get(), block.data(), block.size());
        // A read interrupted by a signal is tried again rather than treated as a failure.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            // Blocks hashed before the failing read stay in the state.
            return -1;
        }
        if (got == 0) {
            return added;
        }
        XXH3_128bits_update(state_->xxh, block.data(), static_cast<size_t>(got));
        added += got;
    }
}

QString ContentHash::hex() const {
    XXH128_canonical_t canonical;
    XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(state_->xxh));
    // The canonical form is big-endian, so the same bytes give the same 32 hex digits on every
    // machine.
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(canonical.digest), sizeof canonical.digest)
            .toHex());
}

}  // namespace pv
