/*
 * Checks language detection on real DjVu books from a shared corpus. The djvutxt tool pulls each
 * book's text into the scratch folder. DocumentLanguage then weighs that text, a guesser built
 * from every guessable code and an optional metadata hint, and returns one code that must match
 * the table. The guesser must be ready before any book is judged.
 */
#include "text/document_language.h"

#include <QProcess>

#include "speech/language_voices.h"
#include "support/scratch.h"
#include "text/language_guesser.h"

namespace pv {
namespace {

class DocumentLanguageTest : public test::ScratchTest {
  protected:
    // The book's text as the conversion extracts it: non-ASCII bytes as octal escapes.
    QString extract(const QString& book) {
        // The file is named by the hash of the book's path, so a book listed twice, once with a
        // hint and once without, is extracted into the same file again.
        const QString out = path(QStringLiteral("text/%1.txt").arg(qHash(book)));
        makeFolder(QStringLiteral("text"));
        QProcess extractor;
        extractor.start(QStringLiteral("djvutxt"), {QStringLiteral("-escape"), book, out});
        // Each book gets up to 120000 ms, which is two minutes. A timeout or a nonzero exit is
        // recorded as a failure, but the path is still returned and the row still runs.
        EXPECT_TRUE(extractor.waitForFinished(120000));
        EXPECT_EQ(extractor.exitCode(), 0) << extractor.readAllStandardError().toStdString();
        return out;
    }
};

TEST_F(DocumentLanguageTest, RealBooksAreNamedInTheirOwnLanguage) {
    const QString corpus = test::SharedCorpus();
    if (corpus.isEmpty()) {
        // A missing corpus fails the test instead of skipping it, so the check cannot silently
        // pass on a machine without the books.
        FAIL() << "no shared corpus beside the checkout: ../shared/corpus is needed";
    }
    const LanguageGuesser guesser(GuessableCodes());
    ASSERT_TRUE(guesser.ready());
    struct Book {
        const char* file;
        const char* hint;  // what its metadata would say
        const char* language;
    };
    // An empty expected language means no language is reported. For example, alice.djvu gives ""
    // with no hint but "en" with the hint "en".
    const Book books[] = {
        {"djvulibre-book-en.djvu", "", "en"},
        {"test045C.djvu", "", "en"},
        {"testE007.djvu", "", "en"},
        {"test077C.djvu", "", "en"},
        {"DjVu3Spec_bundled.djvu", "", "en"},
        {"Mcguffey's_Primer.djvu", "", "en"},
        {"century_dict/index08.djvu", "", "en"},
        {"djvulibre-book-ru.djvu", "", "ru"},
        {"conquete_paix.djvu", "", "fr"},
        {"czech.djvu", "", "cs"},
        {"czech_indirect/index.djvu", "", "cs"},
        {"test059C.djvu", "", "pl"},
        {"test062C.djvu", "", "it"},
        {"Opusculum_scanOCR.djvu", "", "la"},
        {"test033C.djvu", "", "nb"},
        // A metadata claim the text allows wins, one it denies loses, one it cannot judge wins.
        {"test033C.djvu", "da", "da"},
        {"czech.djvu", "sk", "cs"},
        {"djvulibre-book-en.djvu", "de", "en"},
        {"alice.djvu", "", ""},
        {"alice.djvu", "en", "en"},
        {"test065C.djvu", "it", "it"},
        {"1998_compression.djvu", "", ""},
        {"empty.djvu", "", ""},
    };
    for (const Book& b : books) {
        // The trace carries both the file and the hint, because the same book appears in several
        // rows.
        SCOPED_TRACE(std::string(b.file) + " hint " + b.hint);
        const QString text = extract(corpus + u'/' + QString::fromUtf8(b.file));
        EXPECT_EQ(DocumentLanguage(text, guesser, QString::fromLatin1(b.hint)),
                  QString::fromLatin1(b.language));
    }
}

}  // namespace
}  // namespace pv
