/*
 * Exercises the tool-based MP3 steps. The first encodes a spoken WAV with the lame tool while
 * updating a progress bar. The other two join numbered piece files into one result, in numeric
 * order, and delete the pieces even when the result cannot be written.
 */
#include "audio/mp3_encoding.h"

#include <QDir>
#include <QFile>

#include "conversion/speaking_into_segments.h"
#include "core/app_error.h"
#include "core/path_utils.h"
#include "core/progress_model.h"
#include "support/audio.h"
#include "support/engine_test.h"
#include "support/lame_tool.h"
#include "support/scripted_host.h"
#include "support/speaking.h"
#include "text/text_chunker.h"

namespace pv {
namespace {

class Mp3Test : public test::EngineTest {
  protected:
    test::ScriptedHost host;
};

TEST_F(Mp3Test, EncodesAWavIntoAnMp3OfTheSameLengthEvenOnOddPaths) {
    // The folder name starts with a dash and holds shell substitution, quotes and a non-ASCII
    // letter. The test checks that encoding still works and that no "pwned" file appears.
    const QString folder = makeFolder(QString::fromUtf8("-odd $(touch pwned) 'q\" \xc3\xa9"));
    const QString piece = writeFile(QStringLiteral("piece.txt"), "one two three four five");
    const QString wav = folder + QStringLiteral("/-speech.wav");
    test::SpeakToWav(host, engine(), piece, wav, {});
    const double seconds = test::ReadWav(wav).seconds();

    ProgressModel bar;
    const QString mp3 = folder + QStringLiteral("/-speech.mp3");
    test::EncodeMp3(host, wav, mp3, WaitProgress::OnBar(&bar, QStringLiteral("status"), 10, 2));
    const test::Audio decoded = test::DecodeMp3(mp3);
    ASSERT_TRUE(decoded.valid);
    EXPECT_EQ(decoded.sampleRate, 22050);
    EXPECT_EQ(decoded.channels, 1);
    // 0.15 s covers the encoder's padding.
    EXPECT_NEAR(decoded.seconds(), seconds, 0.15);
    EXPECT_EQ(bar.text(), "status");
    EXPECT_FALSE(QFile::exists(QStringLiteral("pwned")));
    EXPECT_TRUE(host.errors.isEmpty());
}

TEST_F(Mp3Test, JoinsPiecesInNumericOrderAndDeletesThem) {
    const QString base = path(QStringLiteral("t/output.txt"));
    QByteArray expected;
    QStringList pieces;
    // Running to 1001 pieces makes the order numeric, not string order: as strings,
    // "output1000.mp3" would sort between "output100.mp3" and "output101.mp3".
    for (int k = 1; k <= 1001; ++k) {
        const QByteArray bytes = QByteArray::number(k) + ';';
        pieces << writeFile(
            QStringLiteral("t/") + pv::FileNamePart(PieceFileName(base, k, QStringLiteral("mp3"))),
            bytes);
        expected += bytes;
    }
    const QString result =
        writeFile(QStringLiteral("out/Title.mp3"), "an older, longer result file");
    JoinMp3Files(host, pieces, result);
    EXPECT_EQ(readFile(result), expected);
    EXPECT_TRUE(QDir(path(QStringLiteral("t"))).entryList(QDir::Files).isEmpty());
}

TEST_F(Mp3Test, AResultThatCannotBeWrittenIsAnErrorAndThePiecesStillGo) {
    const QStringList pieces{writeFile(QStringLiteral("t/output001.mp3"), "a"),
                             writeFile(QStringLiteral("t/output002.mp3"), "b")};
    // The missing folder makes the join throw AppError, yet both pieces must still be deleted.
    EXPECT_THROW(JoinMp3Files(host, pieces, path(QStringLiteral("missing/Title.mp3"))), AppError);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("t/output001.mp3"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("t/output002.mp3"))));
}

}  // namespace
}  // namespace pv
