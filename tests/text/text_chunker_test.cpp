/*
 * Tests the steps that turn an extracted text into speakable pieces: octal-escape decoding, the
 * markup of each line with pause commas, the character cleaner, the rate-dependent piece limits,
 * the numbered piece names, and the cutting of a whole file. The CutTextTest fixture writes its
 * input into a scratch directory, cuts it with pause counts read from the scratch store, and reads
 * each piece back by the same PieceFileName the cutter uses, so naming and cutting are checked
 * together.
 */
#include "text/text_chunker.h"

#include <QFile>
#include <QRegularExpression>

#include "core/escape_decoder.h"
#include "core/settings_keys.h"
#include "support/scratch.h"
#include "support/scripted_host.h"

namespace pv {
namespace {

// Only a backslash followed by three octal digits that fit in a byte is decoded. A shorter run, a
// non-octal digit, a trailing backslash or a value too large (777 octal is 511) is left as
// written.
TEST(EscapeDecoder, TurnsOctalEscapesBackIntoUtf8) {
    const std::pair<QByteArray, QString> cases[] = {
        {"Don\\342\\200\\231t caf\\303\\251", QString::fromUtf8("Don\xe2\x80\x99t caf\xc3\xa9")},
        {"back\\134slash", QStringLiteral("back\\slash")},
        {"\\34x and \\9aa", QStringLiteral("\\34x and \\9aa")},
        {"end\\", QStringLiteral("end\\")},
        {"\\777", QStringLiteral("\\777")},
        {"", QString()},
    };
    for (const auto& [escaped, text] : cases) {
        EXPECT_EQ(DecodeEscapes(escaped), text) << escaped.constData();
    }
}

TEST(MarkupLine, PreparesALineForSpeech) {
    struct Case {
        const char* line;
        // Four counts in the order period, comma, space, number, as the cases use them; a negative
        // count acts as zero, as the "no. pause" case shows.
        PauseCounts pauses;
        const char* expected;
    };
    const Case cases[] = {
        // Each line also gets the space that separates it from the next. A sentence end gets its
        // pause after the mark: one comma more than the count, so each count adds a pause. The
        // letter case stays: the engine hears sentence ends and acronyms by it.
        {"Chapter 12. Done, yes!", {1, 1, 1, 1}, "Chapter, 12.,,,, Done,,, yes!,,, "},
        {"end. Next", {2, 1, 0, 0}, "end.,,, Next "},
        {"Why? Yes!", {1, 0, 0, 0}, "Why?,, Yes!,, "},
        {"wait... then", {1, 0, 0, 0}, "wait...,, then "},
        {"The US and IT staff", {}, "The US and IT staff "},
        // A line of capitals is a heading: sentence case, roman numerals kept.
        {"1.3. OK, NOW I KNOW WHAT IT IS", {}, "1.3. Ok, now I know what it is "},
        {"CHAPTER IV. THE STORM", {}, "Chapter IV. The storm "},
        {"1.2. DIE STRA\xc3\x9f"
         "E IST LANG",
         {},
         "1.2. Die stra\xc3\x9f"
         "e ist lang "},
        // Never inside a number: "10.4", "4.2.2", "10,000" and "10,4" are read whole, and the
        // number pause follows the whole number.
        {"It is 10.4 and 4.2.2 here.", {2, 0, 0, 0}, "It is 10.4 and 4.2.2 here.,,, "},
        {"page 12", {0, 0, 0, 2}, "page 12,, "},
        {"x 10.4, 10,000 and 10,4", {0, 1, 0, 1}, "x 10.4,,, 10,000, and 10,4, "},
        {"10\xc2\xa0"
         "000 and 2\xe2\x80\xaf"
         "500",
         {},
         "10000 and 2500 "},
        {"a&#xa0;b", {}, "ab "},
        {"&#xe9;", {}, "and hash xe9; "},
        {"two words", {0, 0, 2, 0}, "two,, words,, "},
        {"ends in space ", {}, "ends in space "},
        {"", {3, 3, 3, 3}, ""},
        {"Mixed-CASE: (x)", {}, "Mixed-CASE:  x "},
        // Letters of every alphabet stay; an apostrophe between letters stays.
        {"Don\xe2\x80\x99t caf\xc3\xa9", {}, "Don't caf\xc3\xa9 "},
        {"F\xc3\xbcr gro\xc3\x9f\x65 \xc3\x84pfel", {}, "F\xc3\xbcr gro\xc3\x9f\x65 \xc3\x84pfel "},
        {"l'anglais \xc3\xa9"
         "crit, g\xc3\xa9n\xc3\xa9ration",
         {},
         "l'anglais \xc3\xa9"
         "crit, g\xc3\xa9n\xc3\xa9ration "},
        {"'quoted' rock 'n' roll", {}, " quoted  rock  n  roll "},
        {"\xce\xa9mega \xd0\x96\xd1\x83\xd0\xba", {}, "\xce\xa9mega \xd0\x96\xd1\x83\xd0\xba "},
        {"e\xcc\x81t\xc3\xa9", {}, "e\xcc\x81t\xc3\xa9 "},  // a combining accent stays
        // A minus before a number is read; a hyphen between numbers is a range.
        {"-7 and \xe2\x88\x92"
         "3.5 but 2-3 and x-1",
         {},
         "-7 and -3.5 but 2 to 3 and x 1 "},
        {"(-7)", {}, " -7 "},
        {"no. pause", {-1, -2, 0, -3}, "no. pause "},
        {"tab\there\x0b\x1d\x1fok\f", {}, "tab here   ok "},
    };
    // The English symbol table reads "&" as "and" and "#" as "hash", as the entity case shows.
    const SpokenSymbols english = SpokenSymbols::ForLanguage(QStringLiteral("en"));
    for (const Case& c : cases) {
        EXPECT_EQ(MarkupLine(QString::fromUtf8(c.line), c.pauses, english),
                  QString::fromUtf8(c.expected))
            << c.line;
    }
}

TEST(MarkupLine, NeverSplitsANumberAtAnyPauseSetting) {
    const SpokenSymbols english = SpokenSymbols::ForLanguage(QStringLiteral("en"));
    // The word boundaries make the match fail if anything, such as a pause comma, lands between
    // the digits and the point.
    const QRegularExpression whole(QStringLiteral("\\b10\\.4\\b"));
    for (int period = 0; period <= 3; ++period) {
        for (int number = 0; number <= 3; ++number) {
            // Period, comma and space share one count, so the loops cover 16 settings.
            const PauseCounts pauses{period, period, period, number};
            const QString line =
                MarkupLine(QStringLiteral("It was 10.4 degrees. Then 2022 came."), pauses, english);
            EXPECT_TRUE(whole.match(line).hasMatch()) << line.toStdString();
            EXPECT_TRUE(line.contains(QStringLiteral("2022"))) << line.toStdString();
        }
    }
}

TEST(CleanTextLine, KeepsLettersAndTheSpeakableMarks) {
    QString all;
    // Every code point from 1 to 255 in one string, so the character at k-1 of the result must be
    // either that character or a space.
    for (int k = 1; k < 256; ++k) {
        all += QChar(k);
    }
    const QString cleaned = CleanTextLine(all);
    const QString kept = QString::fromUtf8(
        " !,.;:?%$+=<>@&#\xc2\xa7/\xc2\xb0\xc2\xb1\xc3\x97\xc3\xb7\xc2\xa3\xc2\xa5");
    for (int k = 1; k < 256; ++k) {
        const bool speakable =
            QChar(k).isLetter() || (k >= '0' && k <= '9') || kept.contains(QChar(k));
        EXPECT_EQ(cleaned[k - 1], speakable ? QChar(k) : QChar(u' ')) << k;
    }
    // Outside Latin-1 the cleaner also keeps the length: punctuation becomes a space, while a
    // letter of another script stays.
    EXPECT_EQ(
        CleanTextLine(QString::fromUtf8("\xe2\x80\x9cq\xe2\x80\x9d \xe2\x80\x94 \xe4\xb8\xad")),
        QString::fromUtf8(" q    \xe4\xb8\xad"));
}

TEST(PieceLimits, ShrinkWithSlowerSpeech) {
    const std::tuple<int, int, int> cases[] = {
        {0, 1300, 500}, {7, 1300, 500}, {-1, 1175, 455}, {-10, 50, 50}};
    for (const auto& [rate, lines, kilo] : cases) {
        EXPECT_EQ(PieceLimits::ForRate(rate).lines, lines) << rate;
        EXPECT_EQ(PieceLimits::ForRate(rate).kiloChars, kilo) << rate;
    }
}

TEST(PieceFileName, NumbersWithAtLeastThreeDigits) {
    EXPECT_EQ(PieceFileName("/t/output.txt", 1), "/t/output001.txt");
    EXPECT_EQ(PieceFileName("/t/output.txt", 12, "wav"), "/t/output012.wav");
    // The number is padded to three digits only, so 1000 is written in full; the third argument
    // replaces the extension.
    EXPECT_EQ(PieceFileName("/t/output.txt", 1000, "mp3"), "/t/output1000.mp3");
}

class CutTextTest : public test::ScratchTest {
  protected:
    int cut(const QByteArray& content, int rate = 0) {
        // Remembers the path so piece() can derive the piece names from it; the pause counts are
        // read from the store at each call.
        input = writeFile(QStringLiteral("t/output.txt"), content);
        return CutIntoPieces(host, PauseCounts::Read(store()), rate, input,
                             SpokenSymbols::ForLanguage("en"));
    }
    QByteArray piece(int k) { return readFile(PieceFileName(input, k)); }
    test::ScriptedHost host;
    QString input;
};

TEST_F(CutTextTest, AnEmptyTextGivesOneEmptyPieceAndTheInputIsDeleted) {
    // Even with no text the cutter writes piece 1, and it deletes the input once cut.
    EXPECT_EQ(cut(""), 1);
    EXPECT_TRUE(QFile::exists(PieceFileName(input, 1)));
    EXPECT_EQ(piece(1), "");
    EXPECT_FALSE(QFile::exists(input));
}

TEST_F(CutTextTest, LinesAreJoinedWithASpace) {
    EXPECT_EQ(cut("first line\nsecond line\r\nDon\xe2\x80\x99t stop\n"), 1);
    EXPECT_EQ(piece(1), "first line second line Don't stop ");
}

TEST_F(CutTextTest, PauseCountsComeFromTheStoreAtEachCall) {
    store().write(keys::kPeriod, 2);
    plant(keys::kComma, QStringLiteral("1.6"));    // rounds to 2
    plant(keys::kNumber, QStringLiteral("junk"));  // no number: the default, no pause
    // Period 2 gives three commas after "b."; comma "1.6" rounds to 2 and gives three commas after
    // "A,".
    EXPECT_EQ(cut("A, b. 7\n"), 1);
    EXPECT_EQ(piece(1), "A,,, b.,,, 7 ");
}

TEST_F(CutTextTest, APieceHoldsAtMostLMinusOneLines) {
    QByteArray text;
    for (int i = 0; i < 98; ++i) {
        text += "x\n";
    }
    // At rate -10 a piece closes after 49 lines; the line that completes the second piece is the
    // last one, so an empty third piece follows.
    EXPECT_EQ(cut(text, -10), 3);
    EXPECT_EQ(piece(1), QByteArray("x ").repeated(49));
    EXPECT_EQ(piece(2), QByteArray("x ").repeated(49));
    EXPECT_EQ(piece(3), "");
}

TEST_F(CutTextTest, APieceClosesAfterTheLineThatReachesTheCharacterLimit) {
    const QByteArray longLine(51200 - 1, 'a');  // plus the separating space: 51,200
    // ForRate(-10).kiloChars is 50, and 50 × 1024 = 51,200, so the long line alone fills piece 1.
    EXPECT_EQ(cut(longLine + "\nnext\n", -10), 2);
    EXPECT_EQ(piece(1).size(), 51200);
    EXPECT_EQ(piece(2), "next ");
}

TEST_F(CutTextTest, HigherPiecesOfAnEarlierTextStay) {
    // The cutter removes no leftover pieces beyond those it writes.
    writeFile(QStringLiteral("t/output007.txt"), "old");
    EXPECT_EQ(cut("short\n"), 1);
    EXPECT_EQ(readFile(QStringLiteral("t/output007.txt")), "old");
}

// A missing input is reported through the host's error list, and the count is still 1.
TEST_F(CutTextTest, AMissingInputIsReportedAndStillGivesOnePiece) {
    EXPECT_EQ(CutIntoPieces(host, PauseCounts::Read(store()), 0, path(QStringLiteral("t/none.txt")),
                            SpokenSymbols::ForLanguage("en")),
              1);
    ASSERT_FALSE(host.errors.isEmpty());
    EXPECT_TRUE(host.errors[0].contains("in Pagevox2021/08/31.Speak.CutTextFileFSO at line"));
}

}  // namespace
}  // namespace pv
