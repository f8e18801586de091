/*
 * Compares in-process MP3 encoding byte for byte with the lame tool the run uses. The fixture
 * supplies real engine speech of any length and the tool's output for the same samples.
 * Mp3Encoder, fed in chunks, must match the tool and report frames, delay and padding that add up.
 * SegmentEncoder runs encoders on workers and is polled with takeFinished. Further tests cover
 * endAll, a failure that halts later segments, and exceptions for bad rates and input after
 * finish().
 */
#include "audio/mp3_encoder.h"

#include <QDir>
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "audio/mp3_encoding.h"
#include "audio/segment_encoder.h"
#include "conversion/speaking_into_segments.h"
#include "support/audio.h"
#include "support/engine_test.h"
#include "support/lame_tool.h"
#include "support/mp3_length.h"
#include "support/scripted_host.h"
#include "support/speaking.h"
#include "support/wav_file_writer.h"

namespace pv {
namespace {

// Samples per second, as the encoders must report through sampleRate().
constexpr int kRate = 22050;
// Samples per MP3 frame at this rate, as samplesPerFrame() must report.
constexpr int kFrame = 576;

class InProcessMp3Test : public test::EngineTest {
  protected:
    // Real speech from the program's engine, repeated to `count` samples.
    std::vector<short> speech(qint64 count) {
        // The speech is spoken once per fixture and cached; later calls only repeat it.
        if (spoken_.empty()) {
            const QString text = writeFile(
                QStringLiteral("speech.txt"),
                "Chapter one. It was a bright cold day in April, and the clocks were striking "
                "thirteen; the wind, sharp and dry, swept the dust along the street.");
            const QString wav = path(QStringLiteral("speech.wav"));
            test::SpeakToWav(host, engine(), text, wav, {});
            spoken_ = test::ReadWav(wav).samples;
        }
        // Samples wrap around the spoken clip, so a count of 0 gives an empty vector and any
        // longer count repeats the clip.
        std::vector<short> samples(static_cast<size_t>(count));
        for (size_t i = 0; i < samples.size(); ++i) {
            samples[i] = spoken_[i % spoken_.size()];
        }
        return samples;
    }

    // The samples as the run encodes them today: a WAV from its writer, then the lame tool with
    // the run's own arguments.
    QByteArray byTool(const std::vector<short>& samples) {
        const QString wav = path(QStringLiteral("segment.wav"));
        const QString mp3 = path(QStringLiteral("segment.mp3"));
        test::WavFileWriter writer(kRate);
        writer.open(wav);
        writer.append(samples.data(), static_cast<int>(samples.size()));
        writer.close();
        const ToolResult result = test::EncodeMp3(host, wav, mp3, {});
        EXPECT_TRUE(result.succeeded()) << result.errorOutput.toStdString();
        // Overwritten on every call, so callers read the tool's length right after byTool and
        // before calling it again.
        toolLength_ = test::MeasureMp3(mp3);
        return readFile(mp3);
    }

    test::ScriptedHost host;
    test::Mp3Length toolLength_;

  private:
    std::vector<short> spoken_;
};

// The last chunk is shorter: 575 samples in chunks of 1000 make one call with n = 575. finish()
// then adds the bytes the encoder still holds.
QByteArray InChunks(Mp3Encoder& encoder, const std::vector<short>& samples, int chunk) {
    QByteArray bytes;
    for (size_t at = 0; at < samples.size(); at += chunk) {
        const int n = static_cast<int>(std::min<size_t>(chunk, samples.size() - at));
        bytes += encoder.encode(samples.data() + at, n);
    }
    return bytes + encoder.finish();
}

TEST_F(InProcessMp3Test, GivesTheToolsBytesAndCountsItsFrames) {
    struct Case {
        qint64 samples;
        qint64 frames;  // the delay and a frame of padding always come on top
    };
    // The frames follow delay + samples + padding = frames × 576. For 0 samples, 576 + 0 + 576 =
    // 1152 = 2 frames. For 60 s, 1323000 samples give 2299 × 576 = 1324224, which leaves 648
    // samples of padding after the 576 of delay.
    const Case cases[] = {
        {0, 2},
        {kFrame - 1, 3},
        {40 * kFrame, 42},
        {60 * kRate, 2299},
    };
    for (const Case& c : cases) {
        const std::vector<short> samples = speech(c.samples);
        const QByteArray expected = byTool(samples);
        ASSERT_FALSE(expected.isEmpty()) << c.samples;
        EXPECT_EQ(toolLength_.samples, c.frames * kFrame) << c.samples;
        // Two chunk sizes check that the bytes do not depend on how the samples are split.
        for (const int chunk : {8192, 1000}) {
            Mp3Encoder encoder(kRate);
            const QByteArray bytes = InChunks(encoder, samples, chunk);
            EXPECT_TRUE(bytes == expected)
                << c.samples << " samples in chunks of " << chunk << ": " << bytes.size()
                << " bytes, the tool wrote " << expected.size();
            EXPECT_EQ(encoder.frames(), c.frames) << c.samples;
            EXPECT_EQ(encoder.samplesPerFrame(), kFrame);
            EXPECT_EQ(encoder.sampleRate(), kRate);
            EXPECT_EQ(encoder.bitRate(), 32);
            EXPECT_EQ(encoder.samplesTaken(), c.samples);
            EXPECT_EQ(encoder.delay(), kFrame);
            EXPECT_GE(encoder.padding(), kFrame);
            EXPECT_EQ(encoder.delay() + c.samples + encoder.padding(), c.frames * kFrame);
        }
    }
    EXPECT_TRUE(host.errors.isEmpty());
}

// Polls as the run does until `count` segments are delivered or one fails.
QList<SegmentEncoder::Segment> Collect(SegmentEncoder& pool, int count) {
    QList<SegmentEncoder::Segment> done;
    while (done.size() < count && pool.failure().isEmpty()) {
        done += pool.takeFinished();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done;
}

TEST_F(InProcessMp3Test, SegmentsOnWorkersAreTheToolsSegmentsByteForByte) {
    // The segments include an empty one and one shorter than a frame, cut back to back. They total
    // 619088 samples, which fits inside the 661500 of `all`.
    const qint64 lengths[] = {20 * kRate, kFrame - 1, 0, 7 * kRate + 123, 40 * kFrame};
    const std::vector<short> all = speech(30 * kRate);
    SegmentEncoder pool(2, kRate);
    QList<std::vector<short>> segments;
    qint64 at = 0;
    for (const qint64 length : lengths) {
        segments.append(std::vector<short>(all.begin() + at, all.begin() + at + length));
        at += length;
        pool.add(segments.back(), path(QStringLiteral("seg%1.mp3").arg(segments.size())));
    }
    // Workers may already have taken some segments, so at most all of them are still waiting.
    EXPECT_LE(pool.waiting(), segments.size());
    const QList<SegmentEncoder::Segment> done = Collect(pool, segments.size());
    ASSERT_EQ(pool.failure(), "");
    ASSERT_EQ(done.size(), segments.size());
    EXPECT_TRUE(pool.idle());
    for (int i = 0; i < segments.size(); ++i) {
        const SegmentEncoder::Segment& segment = done[i];
        // Segments must come back in the order they were added, whichever worker finishes first.
        EXPECT_EQ(segment.mp3, path(QStringLiteral("seg%1.mp3").arg(i + 1))) << "in order";
        EXPECT_TRUE(readFile(segment.mp3) == byTool(segments[i])) << lengths[i];
        // Compared with toolLength_, which the byTool call on the line above has just set.
        EXPECT_EQ(segment.frames * segment.samplesPerFrame, toolLength_.samples) << lengths[i];
        EXPECT_EQ(segment.samples, lengths[i]);
        EXPECT_EQ(segment.delay + segment.samples + segment.padding,
                  segment.frames * segment.samplesPerFrame);
    }
    EXPECT_TRUE(host.errors.isEmpty());
}

TEST_F(InProcessMp3Test, AStoppedOrFailedPoolLeavesNoHalfFiles) {
    const std::vector<short> samples = speech(10 * kRate);
    {
        makeFolder(QStringLiteral("stopped"));
        SegmentEncoder pool(2, kRate);
        for (int i = 0; i < 6; ++i) {
            pool.add(samples, path(QStringLiteral("stopped/seg%1.mp3").arg(i)));
        }
        // After endAll, nothing waits and nothing finished is handed out, yet the same pool still
        // takes new work below.
        pool.endAll();
        EXPECT_TRUE(pool.idle());
        EXPECT_EQ(pool.waiting(), 0);
        EXPECT_TRUE(pool.takeFinished().isEmpty());
        // Whatever was stopped left nothing; whatever ended before the stop is whole.
        for (const QString& name : QDir(path(QStringLiteral("stopped"))).entryList(QDir::Files)) {
            EXPECT_TRUE(name.endsWith(QStringLiteral(".mp3"))) << name.toStdString();
        }
        pool.add(samples, path(QStringLiteral("again.mp3")));
        const QList<SegmentEncoder::Segment> again = Collect(pool, 1);
        ASSERT_EQ(again.size(), 1);
        EXPECT_TRUE(readFile(again[0].mp3) == byTool(samples));
    }
    // With one worker the segments run one after the other. The first fails because its folder was
    // never made, and the second must never start.
    SegmentEncoder pool(1, kRate);
    pool.add(samples, path(QStringLiteral("missing/seg1.mp3")));
    pool.add(samples, path(QStringLiteral("seg2.mp3")));
    EXPECT_TRUE(Collect(pool, 2).isEmpty());
    EXPECT_NE(pool.failure(), "");
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("seg2.mp3")))) << "none start after a failure";
}

TEST(Mp3Encoder, RefusesWhatItCannotEncodeWithoutEndingTheProgram) {
    // A zero or negative rate throws Mp3Error instead of ending the program.
    EXPECT_THROW(Mp3Encoder(0), Mp3Error);
    EXPECT_THROW(Mp3Encoder(-kRate), Mp3Error);
    Mp3Encoder encoder(kRate);
    const short silence[kFrame] = {};
    encoder.encode(silence, kFrame);
    EXPECT_FALSE(encoder.finish().isEmpty());
    // After finish(), more input throws, and a second finish() returns no bytes.
    EXPECT_THROW(encoder.encode(silence, kFrame), Mp3Error);
    EXPECT_TRUE(encoder.finish().isEmpty()) << "a second end adds nothing";
}

}  // namespace
}  // namespace pv
