#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <cstdio>
#include <optional>

namespace pv {

// What the speaker program reads and writes. Its input is a run of chunks, each a 32-bit length
// and that many bytes of UTF-8. Its output is a run of frames, each a kind byte, a 32-bit length
// and the payload: samples (16-bit mono), a mark (32-bit number, 64-bit sample counted from the
// program's first sample), the end of a chunk, or why it failed. Numbers are in the machine's own
// order: both ends are the same program on the same machine.
enum class FrameKind : char {
    Samples = 'S',
    Mark = 'M',
    ChunkEnd = 'C',
    Failed = 'E',
    NoVoice = 'U',
};

struct Frame {
    FrameKind kind;
    QByteArray payload;
};

void WriteChunk(QIODevice& to, const QString& chunk);
// The next chunk; nothing at the end of the input.
std::optional<QString> ReadChunk(std::FILE* from);

void WriteFrame(std::FILE* to, FrameKind kind, const void* data, std::size_t size);
void WriteMarkFrame(std::FILE* to, int mark, qint64 sample);
// The next whole frame; nothing at the end, or when the last frame was cut short (the program
// was ended while writing it).
std::optional<Frame> ReadFrame(QIODevice& from);
void ReadMarkFrame(const QByteArray& payload, int* mark, qint64* sample);

}  // namespace pv
