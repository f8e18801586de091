/*
 * Reads and writes the speaker program's two binary streams: chunks going in, each a 32-bit length
 * followed by UTF-8, and frames coming out, each a kind byte, a 32-bit length and a payload.
 * Chunks are written by the parent through a QIODevice and read by the program through stdio.
 * Frames go the other way. Lengths and numbers are copied raw, in host byte order.
 */
#include "speech/speaker_frames.h"

#include <cstdint>
#include <cstring>

namespace pv {

namespace {

// 16 << 20 is 16 MiB, the largest chunk ReadChunk will accept, which bounds the allocation a bad
// length can cause.
constexpr std::uint32_t kLongestChunk = 16u << 20;

}  // namespace

void WriteChunk(QIODevice& to, const QString& chunk) {
    const QByteArray utf8 = chunk.toUtf8();
    const auto size = static_cast<std::uint32_t>(utf8.size());
    to.write(reinterpret_cast<const char*>(&size), sizeof size);
    to.write(utf8);
}

std::optional<QString> ReadChunk(std::FILE* from) {
    std::uint32_t size = 0;
    // The end of input, a short read of the length, or a length over the bound all end reading in
    // the same way.
    if (std::fread(&size, sizeof size, 1, from) != 1 || size > kLongestChunk) {
        return std::nullopt;
    }
    QByteArray utf8(static_cast<qsizetype>(size), Qt::Uninitialized);
    // A zero-length chunk gives an empty string without a second read.
    if (size > 0 && std::fread(utf8.data(), size, 1, from) != 1) {
        return std::nullopt;
    }
    return QString::fromUtf8(utf8);
}

void WriteFrame(std::FILE* to, FrameKind kind, const void* data, std::size_t size) {
    const auto length = static_cast<std::uint32_t>(size);
    std::fputc(static_cast<char>(kind), to);
    std::fwrite(&length, sizeof length, 1, to);
    if (size > 0) {
        std::fwrite(data, size, 1, to);
    }
}

void WriteMarkFrame(std::FILE* to, int mark, qint64 sample) {
    // The payload is 12 bytes: the 32-bit mark followed at once by the 64-bit sample, copied with
    // memcpy so no padding comes between them.
    char payload[sizeof(std::int32_t) + sizeof(std::int64_t)];
    const auto number = static_cast<std::int32_t>(mark);
    const auto at = static_cast<std::int64_t>(sample);
    std::memcpy(payload, &number, sizeof number);
    std::memcpy(payload + sizeof number, &at, sizeof at);
    WriteFrame(to, FrameKind::Mark, payload, sizeof payload);
}

std::optional<Frame> ReadFrame(QIODevice& from) {
    char kind = 0;
    std::uint32_t length = 0;
    if (!from.getChar(&kind) ||
        from.read(reinterpret_cast<char*>(&length), sizeof length) != sizeof length) {
        return std::nullopt;
    }
    // The kind byte is not checked here, so the caller's switch decides what it means. A file that
    // ends early makes read return fewer bytes, which the next line catches.
    Frame frame{static_cast<FrameKind>(kind), from.read(length)};
    if (frame.payload.size() != static_cast<qsizetype>(length)) {
        return std::nullopt;
    }
    return frame;
}

void ReadMarkFrame(const QByteArray& payload, int* mark, qint64* sample) {
    std::int32_t number = 0;
    std::int64_t at = 0;
    // A payload shorter than 12 bytes leaves both the mark and the sample at 0.
    if (payload.size() >= static_cast<qsizetype>(sizeof number + sizeof at)) {
        std::memcpy(&number, payload.constData(), sizeof number);
        std::memcpy(&at, payload.constData() + sizeof number, sizeof at);
    }
    *mark = number;
    *sample = at;
}

}  // namespace pv
