#include "text/language_sample.h"

#include <QBuffer>
#include <QRegularExpression>

#include "support/scratch.h"
#include "text/document_language.h"
#include "text/language_guesser.h"

namespace pv {
namespace {

class LanguageSampleTest : public test::ScratchTest {};

const char* const kGerman =
    "Der Leuchtturmwärter stieg jeden Abend die Treppe hinauf, um die Lampe anzuzünden, und \n"
    "von oben konnte er die ganze Bucht sehen, die heimkehrenden Fischerboote und den \n"
    "Rauch des Dorfes, der\x1f über den Dächern\v stand. \n";

// A front of English title and contents, then a long German body, as the text extraction
// writes it: pages end in form feeds, lines in a space.
QByteArray EnglishFrontGermanBody(int frontPages, int bodyPages) {
    QByteArray text;
    for (int p = 0; p < frontPages; ++p) {
        text += "THE LIGHTHOUSE KEEPER \nA Story of the Sea \n";
        text += "Contents \nChapter One: The Keeper . . . . . . . 9 \nThe Bay and the Boats 17 \n";
        text += "The evening of the storm and the lamp that would not light 23 \n";
        text += "Index .......... 311 \n* * * \n12 \n\f";
    }
    for (int p = 0; p < bodyPages; ++p) {
        text += QByteArray(kGerman).repeated(4) + "\f";
    }
    return text;
}

// The body's lines as a sample has them: trimmed, split wherever the text ends a line.
QStringList GermanLines() {
    QStringList lines;
    for (const QString& line : QString::fromUtf8(kGerman).split(QRegularExpression("[\n\v\x1f]"))) {
        if (!line.trimmed().isEmpty()) {
            lines << line.trimmed();
        }
    }
    return lines;
}

TEST_F(LanguageSampleTest, TakesWholeBodyLinesFromATenthOfTheWayIn) {
    const QByteArray text = EnglishFrontGermanBody(12, 60);
    ASSERT_GT(text.size(), 10 * kLanguageSampleBytes);
    const QByteArray sample = LanguageSample(writeFile("book.txt", text));
    EXPECT_GE(sample.size(), kLanguageSampleBytes);
    EXPECT_LT(sample.size(), kLanguageSampleBytes + 200);
    EXPECT_FALSE(sample.contains("Chapter")) << "the front is behind a tenth of the way in";
    // Every line is whole: one of the body's, trimmed, split only where the text ends a line.
    const QStringList body = GermanLines();
    for (const QString& line : QString::fromUtf8(sample).split(u'\n', Qt::SkipEmptyParts)) {
        EXPECT_TRUE(body.contains(line)) << line.toStdString();
    }
}

TEST_F(LanguageSampleTest, LeavesContentsLinesOutAndGivesAShortTextWhole) {
    // Mostly contents, and short: the sample starts at the beginning and keeps only the prose.
    const QByteArray text = EnglishFrontGermanBody(3, 1);
    const QByteArray sample = LanguageSample(writeFile("short.txt", text));
    QStringList expected;
    for (int p = 0; p < 3; ++p) {
        expected << "THE LIGHTHOUSE KEEPER"
                 << "A Story of the Sea";
    }
    for (int p = 0; p < 4; ++p) {
        expected << GermanLines();
    }
    EXPECT_EQ(QString::fromUtf8(sample).split(u'\n', Qt::SkipEmptyParts), expected);
    // The same from any device that can seek; nothing from a file that is not there.
    QBuffer buffer;
    buffer.setData(text);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_EQ(LanguageSample(buffer), sample);
    EXPECT_EQ(LanguageSample(path("missing.txt")), QByteArray());
}

TEST_F(LanguageSampleTest, OneEndlessLineIsCutAtAWord) {
    const QByteArray line = QByteArray("die ganze Bucht ").repeated(5000);
    const QByteArray sample = LanguageSample(writeFile("line.txt", line));
    EXPECT_LE(sample.size(), kLanguageSampleBytes + 1);
    EXPECT_GT(sample.size(), kLanguageSampleBytes - 20);
    EXPECT_TRUE(sample.startsWith("die ganze Bucht die"));
    EXPECT_TRUE(sample.endsWith("Bucht die\n")) << sample.right(30).toStdString();
}

TEST_F(LanguageSampleTest, TheBodysLanguageWinsOverTheFrontAndOverAWrongHint) {
    const LanguageGuesser guesser({"en", "de", "fr", "nl"});
    ASSERT_TRUE(guesser.ready());
    const QString book = writeFile("book.txt", EnglishFrontGermanBody(12, 60));
    const QString tiny = writeFile("tiny.txt", "THE KEEPER \nDer Wärter. \n\f");
    const QString none = writeFile("none.txt", "");
    struct Case {
        const char* what;
        QString file;
        const char* hint;
        const char* language;
    };
    for (const Case& c :
         {Case{"no hint", book, "", "de"}, Case{"a hint the text denies", book, "en", "de"},
          Case{"a hint the text agrees with", book, "de", "de"},
          Case{"too little text", tiny, "", ""},
          Case{"too little text, with a hint", tiny, "fr", "fr"},
          Case{"no text at all", none, "", ""}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DocumentLanguage(c.file, guesser, QString::fromLatin1(c.hint)),
                  QString::fromLatin1(c.language));
    }
}

}  // namespace
}  // namespace pv
