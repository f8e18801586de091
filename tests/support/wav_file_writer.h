#pragma once

#include <QFile>
#include <QString>
#include <cstdint>

namespace pv::test {

// A 16-bit mono PCM WAV file written as the samples arrive: the header goes out first with
// placeholder sizes, which close() fills in.
class WavFileWriter {
  public:
    explicit WavFileWriter(int sampleRate) : sampleRate_(sampleRate) {}
    ~WavFileWriter();

    // Creates or replaces the file. Throws AppError when it cannot.
    void open(const QString& path);
    // Throws AppError when the disk refuses the samples.
    void append(const short* samples, int count);
    // Writes the sizes and closes. Throws AppError on failure.
    void close();

    std::int64_t samplesWritten() const { return samples_; }

  private:
    void writeHeader(std::uint32_t dataBytes);
    void writeFully(const char* data, qint64 size);
    [[noreturn]] void fail();

    int sampleRate_;
    QFile file_;
    std::int64_t samples_ = 0;
};

}  // namespace pv::test
