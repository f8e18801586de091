/*
 * Tests EncoderPool, which turns WAV segments into MP3s in the background and moves forward only
 * when it is polled. The first test speaks one piece whole, then speaks it again in segments. Each
 * finished segment is handed to the pool from the Segmenting callbacks, and the test checks the
 * segment count, the queue limit, the sample totals and the joined MP3's length. The second test
 * puts a failing fake lame first on PATH to see its message reach failure().
 */
#include "conversion/encoder_pool.h"

#include <QFile>
#include <QThread>
#include <algorithm>

#include "conversion/mp3_encoding.h"
#include "conversion/speech_to_wav.h"
#include "support/audio.h"
#include "support/scratch.h"
#include "support/scripted_host.h"

namespace pv {
namespace {

class SegmentTest : public test::ScratchTest {
  protected:
    // Polls every 10 ms until the pool is idle or reports a failure. Stopping on a failure means a
    // pool whose work can never finish does not keep this loop running.
    void drain(EncoderPool& pool) {
        while (!pool.idle() && pool.failure().isEmpty()) {
            pool.poll();
            QThread::msleep(10);
        }
    }
    test::ScriptedHost host;
};

TEST_F(SegmentTest, SegmentsEncodedOnSeveralCoresJoinIntoOneWholeStream) {
    QString text;
    // Thirty repeats give enough speech for at least three five-second segments, which the size
    // assertion below requires.
    for (int i = 0; i < 30; ++i) {
        text += QStringLiteral(
            "the keeper climbed the stairs and lit the lamp., she watched the "
            "dark sea for a long while., ");
    }
    const QString piece = writeFile(QStringLiteral("piece.txt"), text.toUtf8());
    ASSERT_EQ(SpeakToWav(host, engine(), piece, path(QStringLiteral("whole.wav")), {}), "");
    const test::Audio whole = test::ReadWav(path(QStringLiteral("whole.wav")));

    EncoderPool pool(2, 60);
    QStringList wavs;
    QStringList mp3s;
    qsizetype longestQueue = 0;
    Segmenting segmenting;
    // 22050 samples a second times 5 gives 110250 samples, about five seconds of audio per
    // segment.
    segmenting.samplesPerSegment = 22050 * 5;
    segmenting.pathOf = [this](int index) { return path(QStringLiteral("seg%1.wav").arg(index)); };
    segmenting.done = [&](const QString& wav) {
        wavs.append(wav);
        // A copy is kept because the WAV of an encoded segment is expected to be gone afterwards,
        // as checked below, so the copy is what gets measured.
        QFile::copy(wav, wav + QStringLiteral(".kept"));
        mp3s.append(wav + QStringLiteral(".mp3"));
        pool.add(wav, mp3s.last());
        pool.poll();
        // Records the deepest queue seen right after each add and poll.
        longestQueue = std::max<qsizetype>(longestQueue, pool.waiting());
    };
    segmenting.whileWaiting = [&] { pool.poll(); };
    // Returns false once two segments are waiting, so speaking holds off, polling through
    // whileWaiting, until the encoders catch up. The check that longestQueue stays at 2 or below
    // depends on this.
    segmenting.mayGoOn = [&pool] { return pool.waiting() < 2; };
    ASSERT_EQ(SpeakToSegments(host, engine(), piece, {}, segmenting), "");
    drain(pool);
    ASSERT_EQ(pool.failure(), "");
    ASSERT_GE(wavs.size(), 3) << "about " << whole.seconds() << " s of audio";
    EXPECT_LE(longestQueue, 2) << "the engine waits for the encoders";

    // The segments hold the whole piece's audio, cut between blocks of text.
    std::size_t samples = 0;
    // The sample-total tolerance below is 0.05 × 22050 ≈ 1102 samples, about 50 ms, per segment;
    // with four segments that is 4410 samples.
    for (const QString& wav : wavs) {
        const test::Audio segment = test::ReadWav(wav + QStringLiteral(".kept"));
        ASSERT_TRUE(segment.valid);
        samples += segment.samples.size();
        EXPECT_FALSE(QFile::exists(wav)) << "an encoded segment's WAV is gone";
    }
    // The engine's audio at a block boundary differs by a few milliseconds at most.
    EXPECT_NEAR(static_cast<double>(samples), static_cast<double>(whole.samples.size()),
                0.05 * 22050 * wavs.size());

    // Joined, they decode as one stream of the same length, give or take the encoder's padding.
    const QString joined = path(QStringLiteral("joined.mp3"));
    JoinMp3Files(host, mp3s, joined);
    const test::Audio decoded = test::DecodeMp3(joined);
    ASSERT_TRUE(decoded.valid);
    EXPECT_EQ(decoded.sampleRate, 22050);
    EXPECT_EQ(decoded.channels, 1);
    // Allows 0.1 s per segment for the encoder's padding in each piece.
    EXPECT_NEAR(decoded.seconds(), whole.seconds(), 0.1 * wavs.size());
}

TEST_F(SegmentTest, AFailingEncoderStopsThePoolWithItsReason) {
    const QString tools = makeFolder(QStringLiteral("tools"));
    QFile fake(tools + QStringLiteral("/lame"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    // The script writes its reason to stderr and exits with 3. The pool's failure text is expected
    // to carry both, as "reason (exit code 3)".
    fake.write("#!/bin/sh\necho 'lame: cannot write' >&2\nexit 3\n");
    fake.close();
    fake.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // Putting the tools folder first makes a lookup of lame on PATH find the fake. PATH is
    // restored after draining and before the assertion.
    qputenv("PATH", tools.toUtf8() + ':' + path);
    EncoderPool pool(2, 60);
    for (int i = 0; i < 4; ++i) {
        // The WAVs hold only the four bytes "RIFF"; the fake fails whatever it is given.
        pool.add(writeFile(QStringLiteral("s%1.wav").arg(i), "RIFF"),
                 this->path(QStringLiteral("s%1.mp3").arg(i)));
    }
    drain(pool);
    qputenv("PATH", path);
    EXPECT_EQ(pool.failure(), "lame: cannot write (exit code 3)");
}

}  // namespace
}  // namespace pv
