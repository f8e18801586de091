#include "audio/info_frame.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "audio/mp3_frames.h"

namespace pv {

namespace {

constexpr int kXingBytes = 120;  // "Xing", flags, frames, bytes, the seek table, a quality
constexpr int kLameBytes = 36;
constexpr int kSeekEntries = 100;
constexpr std::uint32_t kAllXingFields = 0x0F;
constexpr int kMostDelay = 0xFFF;  // twelve bits each for the delay and the padding
constexpr int kCrcCovered = kLameBytes - 2;

void putBigEndian(QByteArray& out, int at, std::uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out[at + i] = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
}

// CRC-16 with the polynomial 0x8005, bits reflected, starting at 0: the LAME tag's own check.
std::uint16_t lameCrc(const QByteArray& bytes, int count) {
    std::uint16_t crc = 0;
    for (int i = 0; i < count; ++i) {
        crc ^= static_cast<unsigned char>(bytes[i]);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                                 : static_cast<std::uint16_t>(crc >> 1);
        }
    }
    return crc;
}

// The side information's bytes, which the Xing header follows.
int sideInfoBytes(const unsigned char* header) {
    const bool mpeg1 = ((header[1] >> 3) & 3) == 3;
    const bool mono = (header[3] >> 6) == 3;
    return mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
}

// The LAME tag: the encoder, a constant bit rate, the delay and padding, the stream's length and
// the tag's own CRC; what a decoder does not need is 0, "not known".
void putLameTag(QByteArray& frame, int at, const StreamSummary& stream, int bitRateKbps) {
    const QByteArray encoder("LAME3.100");
    frame.replace(at, static_cast<int>(encoder.size()), encoder);
    frame[at + 9] = 0x01;  // revision 0, constant bit rate
    frame[at + 20] = static_cast<char>(std::min(bitRateKbps, 255));
    putBigEndian(frame, at + 21,
                 (static_cast<std::uint64_t>(stream.delay) << 12) |
                     static_cast<std::uint64_t>(stream.padding),
                 3);
    const auto mode = static_cast<unsigned char>(stream.firstHeader[3]) >> 6;
    // The tag numbers the channel modes mono, stereo, dual, joint; the header stereo, joint,
    // dual, mono.
    constexpr std::array<int, 4> kTagMode{1, 3, 2, 0};
    frame[at + 24] = static_cast<char>(kTagMode[mode] << 2);
    putBigEndian(frame, at + 28, static_cast<std::uint64_t>(frame.size() + stream.bytes), 4);
    putBigEndian(frame, at + kCrcCovered, lameCrc(frame, at + kCrcCovered), 2);
}

}  // namespace

QByteArray InfoFrame(const StreamSummary& stream) {
    if (stream.firstHeader.size() < 4 || stream.delay < 0 || stream.delay > kMostDelay ||
        stream.padding < 0 || stream.padding > kMostDelay || stream.frames <= 0 ||
        stream.frames > 0xFFFFFFFFll || stream.bytes > 0xFFFFFFFFll) {
        return {};
    }
    const auto* first = reinterpret_cast<const unsigned char*>(stream.firstHeader.constData());
    const Mp3Frame audio = ReadFrameHeader(first);
    if (audio.bytes == 0) {
        return {};
    }
    const int xingAt = 4 + sideInfoBytes(first);
    // No CRC, no padding, and the smallest bit rate whose frame holds both headers.
    std::array<unsigned char, 4> header{first[0], static_cast<unsigned char>(first[1] | 1),
                                        first[2], first[3]};
    Mp3Frame info;
    int rateIndex = 1;
    for (; rateIndex < 15; ++rateIndex) {
        header[2] = static_cast<unsigned char>((first[2] & 0x0D) | (rateIndex << 4));
        info = ReadFrameHeader(header.data());
        if (info.bytes >= xingAt + kXingBytes + kLameBytes) {
            break;
        }
    }
    if (rateIndex == 15) {
        return {};
    }
    QByteArray frame(info.bytes, '\0');
    for (int i = 0; i < 4; ++i) {
        frame[i] = static_cast<char>(header[i]);
    }
    // Labelled "Xing", not "Info": the Info frame has a higher bit rate than the audio, and
    // readers that take "Info" for constant bit rate divide the file's size by the first frame's
    // rate (42 % short for an hour of speech). The LAME tag's CRC covers the label.
    frame.replace(xingAt, 4, "Xing");
    putBigEndian(frame, xingAt + 4, kAllXingFields, 4);
    putBigEndian(frame, xingAt + 8, static_cast<std::uint64_t>(stream.frames), 4);
    putBigEndian(frame, xingAt + 12, static_cast<std::uint64_t>(info.bytes + stream.bytes), 4);
    for (int i = 0; i < kSeekEntries; ++i) {
        frame[xingAt + 16 + i] = static_cast<char>(i * 256 / kSeekEntries);
    }
    putLameTag(frame, xingAt + kXingBytes, stream, audio.kbps);
    return frame;
}

}  // namespace pv
