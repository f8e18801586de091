#include "audio/mp3_encoder.h"

#include <lame/lame.h>

#include <algorithm>

namespace pv {

namespace {

constexpr int kQuality = 2;  // lame -h
// Bytes the library may write for one call; its own worst case is 1.25 × samples + 7,200.
constexpr int kSlackBytes = 7200;
// Samples per library call, so the output buffer stays small however much comes at once.
constexpr int kMaxCallSamples = 1 << 16;

QString libraryError(const char* what, int code) {
    return QStringLiteral("The MP3 encoder failed to %1 (code %2).")
        .arg(QString::fromLatin1(what))
        .arg(code);
}

}  // namespace

Mp3Encoder::Mp3Encoder(int sampleRate) {
    // The library would take a rate of 0 or less as 44,100 Hz and encode the wrong speed.
    if (sampleRate <= 0) {
        throw Mp3Error(
            QStringLiteral("The MP3 encoder cannot take %1 samples a second.").arg(sampleRate));
    }
    lame_ = lame_init();
    if (lame_ == nullptr) {
        throw Mp3Error(libraryError("start", -2));
    }
    // What the tool sets for `-h --noreplaygain -t` and a 16-bit mono WAV; all else is the
    // library's default, as it is for the tool. The tool writes no ID3 tag unless asked.
    lame_set_in_samplerate(lame_, sampleRate);
    lame_set_num_channels(lame_, 1);
    lame_set_quality(lame_, kQuality);
    lame_set_findReplayGain(lame_, 0);
    lame_set_bWriteVbrTag(lame_, 0);
    lame_set_write_id3tag_automatic(lame_, 0);
    const int result = lame_init_params(lame_);
    if (result < 0) {
        lame_close(lame_);
        throw Mp3Error(libraryError("accept its settings", result));
    }
}

Mp3Encoder::~Mp3Encoder() {
    lame_close(lame_);
}

QByteArray Mp3Encoder::encode(const short* samples, int count) {
    if (finished_) {
        throw Mp3Error(QStringLiteral("The MP3 encoder was given samples after its end."));
    }
    QByteArray out;
    for (int at = 0; at < count;) {
        const int n = std::min(count - at, kMaxCallSamples);
        buffer_.resize(n + n / 4 + kSlackBytes);
        // Mono: the right channel is not read.
        const int bytes = lame_encode_buffer(lame_, samples + at, samples + at, n,
                                             reinterpret_cast<unsigned char*>(buffer_.data()),
                                             static_cast<int>(buffer_.size()));
        if (bytes < 0) {
            throw Mp3Error(libraryError("encode", bytes));
        }
        out += buffer_.left(bytes);
        at += n;
        taken_ += n;
    }
    return out;
}

QByteArray Mp3Encoder::finish() {
    if (finished_) {
        return {};
    }
    finished_ = true;
    buffer_.resize(kSlackBytes * 2);
    const int bytes = lame_encode_flush(lame_, reinterpret_cast<unsigned char*>(buffer_.data()),
                                        static_cast<int>(buffer_.size()));
    if (bytes < 0) {
        throw Mp3Error(libraryError("finish", bytes));
    }
    return buffer_.left(bytes);
}

qint64 Mp3Encoder::frames() const {
    return lame_get_frameNum(lame_);
}

int Mp3Encoder::samplesPerFrame() const {
    return lame_get_framesize(lame_);
}

int Mp3Encoder::sampleRate() const {
    return lame_get_out_samplerate(lame_);
}

int Mp3Encoder::bitRate() const {
    return lame_get_brate(lame_);
}

int Mp3Encoder::delay() const {
    return lame_get_encoder_delay(lame_);
}

int Mp3Encoder::padding() const {
    return lame_get_encoder_padding(lame_);
}

}  // namespace pv
