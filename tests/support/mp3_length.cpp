/*
 * Measures an MP3 file's length. It skips a leading ID3v2 tag, then steps from frame header to
 * frame header and adds up each frame's sample count. The file is read in 64 KiB blocks, and a new
 * block is read whenever the next header would cross the end of the current one.
 */
#include "support/mp3_length.h"

#include <QFile>

namespace pv::test {

namespace {

constexpr qint64 kReadBlock = 1 << 16;
constexpr int kHeaderBytes = 4;
constexpr int kId3HeaderBytes = 10;

}  // namespace

namespace {

// The bytes of an ID3v2 tag at the start, header included; 0 when there is none.
qint64 tagBytes(QFile& file) {
    const QByteArray head = file.read(kId3HeaderBytes);
    if (head.size() < kId3HeaderBytes || !head.startsWith("ID3")) {
        return 0;
    }
    qint64 size = 0;
    for (int i = 6; i < kId3HeaderBytes; ++i) {
        // Each size byte holds 7 bits: size bytes 00 00 02 01 give (2 << 7) | 1 = 257, so the tag
        // spans 267 bytes with its header.
        size = (size << 7) | (static_cast<unsigned char>(head[i]) & 0x7F);
    }
    // Flag bit 0x10 of byte 5 marks a 10-byte footer after the tag.
    const bool footer = (static_cast<unsigned char>(head[5]) & 0x10) != 0;
    return kId3HeaderBytes + size + (footer ? kId3HeaderBytes : 0);
}

}  // namespace

Mp3Length MeasureMp3(const QString& path) {
    Mp3Length length;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return length;
    }
    qint64 at = tagBytes(file);
    QByteArray block;
    qint64 blockAt = 0;
    while (true) {
        if (at + kHeaderBytes > blockAt + block.size()) {
            // Keep what is left of the block and read on from there.
            if (!file.seek(at)) {
                break;
            }
            block = file.read(kReadBlock);
            blockAt = at;
            if (block.size() < kHeaderBytes) {
                break;
            }
        }
        const Mp3Frame frame = ReadFrameHeader(
            reinterpret_cast<const unsigned char*>(block.constData()) + (at - blockAt));
        // A zero or negative length, or a frame running past the file's end, ends the walk. The
        // reported sample rate is that of the last frame counted.
        if (frame.bytes <= 0 || at + frame.bytes > file.size()) {
            break;
        }
        length.samples += frame.samples;
        length.sampleRate = frame.sampleRate;
        at += frame.bytes;
    }
    return length;
}

}  // namespace pv::test
