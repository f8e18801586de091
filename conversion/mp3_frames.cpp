/*
 * Parses MPEG audio Layer III frame headers and walks an MP3 file frame by frame to count its
 * decoded samples. MeasureMp3 skips a leading ID3v2 tag and reads the file in 64 KiB blocks. It
 * decodes each header with ReadFrameHeader and advances by the frame size that header gives. The
 * walk stops when a header fails to parse or a frame would run past the end of the file.
 */
#include "conversion/mp3_frames.h"

#include <QFile>
#include <array>

namespace pv {

namespace {

constexpr qint64 kReadBlock = 1 << 16;
constexpr int kHeaderBytes = 4;
constexpr int kId3HeaderBytes = 10;

// Layer III bit rates in kbit/s by index, for MPEG-1 and for MPEG-2 and 2.5.
constexpr std::array<int, 16> kMpeg1Rates{0,   32,  40,  48,  56,  64,  80,  96,
                                          112, 128, 160, 192, 224, 256, 320, 0};
constexpr std::array<int, 16> kMpeg2Rates{0,  8,  16, 24,  32,  40,  48,  56,
                                          64, 80, 96, 112, 128, 144, 160, 0};
constexpr std::array<int, 3> kMpeg1SampleRates{44100, 48000, 32000};

}  // namespace

Mp3Frame ReadFrameHeader(const unsigned char* h) {
    // Needs the 11 sync bits (0xFF, then the top three bits of the next byte) and layer bits 01,
    // which mean Layer III. Anything else yields bytes 0, and that ends MeasureMp3's walk.
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0 || ((h[1] >> 1) & 3) != 1) {
        return {};
    }
    const int version = (h[1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const int rateIndex = (h[2] >> 4) & 15;
    const int sampleIndex = (h[2] >> 2) & 3;
    // Version 1 and sample index 3 are reserved values, so such a header is rejected.
    if (version == 1 || sampleIndex == 3) {
        return {};
    }
    const bool mpeg1 = version == 3;
    const int bitRate = (mpeg1 ? kMpeg1Rates : kMpeg2Rates)[rateIndex] * 1000;
    // Rate index 0 and index 15 map to 0 in both tables, so those headers are rejected too.
    if (bitRate == 0) {
        return {};
    }
    // MPEG-2 halves the MPEG-1 sample rate and MPEG-2.5 quarters it; index 0 gives 22050 or 11025.
    // Worked example of the size below, MPEG-1 at 128 kbit/s and 44100 Hz with no padding: 1152/8
    // = 144, 144*128000 = 18432000, /44100 = 417 bytes.
    const int divisor = mpeg1 ? 1 : version == 2 ? 2 : 4;
    const int sampleRate = kMpeg1SampleRates[sampleIndex] / divisor;
    const int padding = (h[2] >> 1) & 1;
    const int samples = mpeg1 ? 1152 : 576;
    return {samples / 8 * bitRate / sampleRate + padding, samples, sampleRate, bitRate / 1000};
}

namespace {

// The bytes of an ID3v2 tag at the start, header included; 0 when there is none.
qint64 tagBytes(QFile& file) {
    const QByteArray head = file.read(kId3HeaderBytes);
    if (head.size() < kId3HeaderBytes || !head.startsWith("ID3")) {
        return 0;
    }
    qint64 size = 0;
    // The tag size is synchsafe: bytes 6 to 9 carry 7 bits each, 28 bits in all. The size excludes
    // the 10-byte header and any footer, which are added back below.
    for (int i = 6; i < kId3HeaderBytes; ++i) {
        size = (size << 7) | (static_cast<unsigned char>(head[i]) & 0x7F);
    }
    // Bit 0x10 of the flags byte marks a 10-byte footer after the tag.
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
        // A new block is read only when the next four header bytes are not all inside the current
        // one. The new block starts at the frame itself, so the offset at - blockAt is 0 right
        // after a reload.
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
        // A frame that claims to reach past the end of the file is not counted, so a cut-off last
        // frame adds no samples.
        if (frame.bytes <= 0 || at + frame.bytes > file.size()) {
            break;
        }
        length.samples += frame.samples;
        // The rate reported is the last counted frame's rate; samples of all frames are summed as
        // though they shared it.
        length.sampleRate = frame.sampleRate;
        at += frame.bytes;
    }
    return length;
}

}  // namespace pv
