/*
 * Checks GluedWords line by line. Each case builds a BookVocabulary from its own line plus one
 * fixed line, loads the hunspell dictionary of the case's language, and compares the split line
 * with the expected reading.
 */
#include "text/glued_words.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/scratch.h"
#include "text/hyphen_joiner.h"
#include "text/spelling_dictionary.h"

namespace pv {
namespace {

// One case: a language code for the dictionary, the line as extracted, and how it should read
// after splitting.
struct Case {
    const char* language;
    const char* line;
    const char* read;
};

// Contents lines and prose whose spaces the converter lost are read split; names, code,
// addresses and the book's own words are not.
TEST(GluedWords, AreSplitIntoTheWordsTheyAreAndNothingElseIs) {
    const Case cases[] = {
        {"en", "Introductionandpreliminaries 1", "Introduction and preliminaries 1"},
        {"en", "Supportfor64 bit and wheneversomething",
         "Support for 64 bit and whenever something"},
        {"de", "WiesetzeicheinPaketauf", "Wie setze ich ein Paket auf"},
        {"de", "Das verlangtmehrAufmerksamkeit.", "Das verlangt mehr Aufmerksamkeit."},
        {"ru", "известныхсистемеуправления", "известных системе управления"},
        // Kept whole: words the dictionary knows, names and technical words, code, addresses,
        // capitals, and a word the book writes more than once.
        {"en", "Understanding internationalization", "Understanding internationalization"},
        {"en", "Benvenuto Cellini and Ghostscript", "Benvenuto Cellini and Ghostscript"},
        {"en", "call setlocale() first", "call setlocale() first"},
        {"en", "see wiki.debian.org/HowToSetupADebianRepository",
         "see wiki.debian.org/HowToSetupADebianRepository"},
        {"en", "the djvulibre library and its djvused tool",
         "the djvulibre library and its djvused tool"},
        {"en", "INTRODUCTIONANDPRELIMINARIES", "INTRODUCTIONANDPRELIMINARIES"},
        {"ru", "полилиния и сгенерировать, излекают", "полилиния и сгенерировать, излекают"},
        {"en", "memory is deallocated by the framework of Lindemann, honourable",
         "memory is deallocated by the framework of Lindemann, honourable"},
        {"en", "the bookshelfware again", "the bookshelfware again"},
    };
    // A fresh dictionary and vocabulary for each case keep the cases from affecting each other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const QString language = QString::fromLatin1(c.language);
        const std::unique_ptr<SpellingDictionary> dictionary =
            SpellingDictionary::ForLanguage(language);
        // A missing dictionary ends the test here rather than letting every later case fail on a
        // null pointer.
        ASSERT_NE(dictionary, nullptr) << "no hunspell dictionary for " << c.language;
        // The vocabulary holds the line itself and a second line containing "bookshelfware". That
        // makes it the only word the book writes twice, which keeps "the bookshelfware again"
        // whole.
        BookVocabulary book;
        book.addLine(QString::fromUtf8(c.line));
        book.addLine(QStringLiteral("bookshelfware is sold here"));
        const GluedWords glued(book, dictionary.get(), language);
        // The comparison is made on std::string so a failure prints both readings as text.
        EXPECT_EQ(glued.split(QString::fromUtf8(c.line)).toStdString(), c.read);
    }
}

}  // namespace
}  // namespace pv
