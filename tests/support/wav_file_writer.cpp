#include "support/wav_file_writer.h"

#include <QtEndian>
#include <array>

#include "core/app_error.h"

namespace pv::test {

namespace {
constexpr int kHeaderBytes = 44;
constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint32_t kMaxDataBytes = 0xFFFFFFFFu - kHeaderBytes;

template <class T>
void put(std::array<char, kHeaderBytes>& header, int offset, T value) {
    qToLittleEndian(value, header.data() + offset);
}
}  // namespace

WavFileWriter::~WavFileWriter() {
    if (file_.isOpen()) {
        try {
            close();
        } catch (const AppError&) {
        }
    }
}

void WavFileWriter::fail() {
    const QString why = file_.errorString();
    file_.close();
    throw AppError::cannotWrite(file_.fileName(), why);
}

void WavFileWriter::writeFully(const char* data, qint64 size) {
    // A write that fits only in part is followed by one that meets the full disk, so the
    // report carries the system's reason rather than "Unknown error".
    while (size > 0) {
        const qint64 n = file_.write(data, size);
        if (n <= 0) {
            fail();
        }
        data += n;
        size -= n;
    }
}

void WavFileWriter::writeHeader(std::uint32_t dataBytes) {
    std::array<char, kHeaderBytes> h{};
    std::copy_n("RIFF", 4, h.data());
    put<std::uint32_t>(h, 4, 36 + dataBytes);
    std::copy_n("WAVEfmt ", 8, h.data() + 8);
    put<std::uint32_t>(h, 16, 16);
    put<std::uint16_t>(h, 20, kPcm);
    put<std::uint16_t>(h, 22, kChannels);
    put<std::uint32_t>(h, 24, static_cast<std::uint32_t>(sampleRate_));
    put<std::uint32_t>(h, 28, static_cast<std::uint32_t>(sampleRate_) * kChannels * 2);
    put<std::uint16_t>(h, 32, kChannels * 2);
    put<std::uint16_t>(h, 34, kBitsPerSample);
    std::copy_n("data", 4, h.data() + 36);
    put<std::uint32_t>(h, 40, dataBytes);
    writeFully(h.data(), kHeaderBytes);
}

void WavFileWriter::open(const QString& path) {
    file_.setFileName(path);
    // Unbuffered: the engine hands over blocks of several kilobytes anyway, and a full disk is
    // then reported with the system's own reason at the write that met it.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        throw AppError::cannotWrite(path, file_.errorString());
    }
    samples_ = 0;
    writeHeader(0);
    if (!file_.flush()) {
        fail();
    }
}

void WavFileWriter::append(const short* samples, int count) {
    QByteArray bytes(count * 2, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) {
        qToLittleEndian<std::int16_t>(samples[i], bytes.data() + 2 * i);
    }
    writeFully(bytes.constData(), bytes.size());
    samples_ += count;
}

void WavFileWriter::close() {
    if (!file_.isOpen()) {
        return;
    }
    const std::int64_t bytes = samples_ * 2;
    if (!file_.seek(0)) {
        fail();
    }
    writeHeader(bytes > kMaxDataBytes ? kMaxDataBytes : static_cast<std::uint32_t>(bytes));
    if (!file_.flush()) {
        fail();
    }
    file_.close();
    if (file_.error() != QFileDevice::NoError) {
        fail();
    }
}

}  // namespace pv::test
