/*
 * Checks how symbols in text become words for speech, and how command prompts are taken off a line
 * before it is spoken. SpokenSymbols::ForLanguage picks a word table from a language tag, and say
 * rewrites a line with it. English names signs, units, operators and parts of web addresses, and
 * applies its own rules to formulas, code and ranges. A language without a table leaves text as it
 * is, and WithoutPrompt strips R, Python, shell and similar prompts.
 */
#include "text/spoken_symbols.h"

#include <gtest/gtest.h>

#include "support/scratch.h"

namespace pv {
namespace {

TEST(SpokenSymbols, EnglishSaysWhatPeopleSay) {
    // Pairs of (text, what say gives once simplified). A spoken comparison word leaves a space
    // before the following comma even after simplified. A date such as 2022-05-01 keeps its
    // hyphens, while a spaced "5 - 3" becomes "minus". A web address loses its scheme, and its
    // dots and slashes are spoken, but the full stop that ends the sentence stays.
    const std::pair<const char*, const char*> cases[] = {
        {"95% confidence", "95 percent confidence"},
        {"costs $5 or \xe2\x82\xac"
         "20",
         "costs 5 dollars or 20 euros"},
        {"a + b = c", "a plus b equals c"},
        {"x <- c(10.4)", "x arrow c(10.4)"},
        {"<, <=, >, >=, ==",
         "less than , less than or equal to , greater than , greater than "
         "or equal to , equals"},
        {"user@lists.example.org", "user at lists dot example dot org"},
        {"see https://www.example.org/distrib/list.",
         "see www dot example dot org slash distrib "
         "slash list."},
        {"pages 238\xe2\x80\x93"
         "246",
         "pages 238 to 246"},
        {"\xe2\x88\x92"
         "7 \xc2\xb0"
         "C \xc2\xb1"
         "3",
         "\xe2\x88\x92"
         "7 degrees Celsius plus or minus 3"},
        {"5 \xe2\x80\xb0, \xc2\xa7 4, #2, 3 \xc3\x97 4 \xc3\xb7 2, A & B",
         "5 per mille , section 4, "
         "number 2, 3 times 4 divided "
         "by 2, A and B"},
        {"2022-05-01 and 5 - 3", "2022-05-01 and 5 minus 3"},
    };
    // A tag with a region still selects the English table.
    const SpokenSymbols english = SpokenSymbols::ForLanguage(QStringLiteral("en-us"));
    for (const auto& [text, said] : cases) {
        // simplified() folds runs of whitespace, so the expected strings need not follow the
        // spacing that say leaves around the words it puts in.
        EXPECT_EQ(english.say(QString::fromUtf8(text)).simplified(), QString::fromUtf8(said))
            << text;
    }
    // There is no Czech table, so hasWords is false and say returns the line unchanged, percent
    // sign included.
    EXPECT_FALSE(SpokenSymbols::ForLanguage(QStringLiteral("cs")).hasWords());
    EXPECT_EQ(SpokenSymbols::ForLanguage(QStringLiteral("cs")).say(QStringLiteral("95 %")), "95 %");
}

// Formulas and code are read as people read them aloud: every operator is a word, `$` before a
// name or a column is the sign, not money, and only rising numbers make a range.
TEST(SpokenSymbols, FormulasAndCodeKeepTheirOperators) {
    // "**" and "^" become "to the power of". A "$" right before a name or a number inside code
    // reads "dollar", but before an amount such as 12.50 it becomes "dollars" after the number. A
    // colon between numbers in brackets becomes "to", while a time such as 10:30 keeps its colon.
    // Letter ranges, lone asterisks and a spaced dash between words stay as written.
    const std::pair<const char*, const char*> cases[] = {
        {"A = 2**62 - 1", "A equals 2 to the power of 62 minus 1"},
        {"(1-(k*sin(p))**2)**(-0.5)",
         "(1 minus (k times sin(p)) to the power of 2) to the power of (-0.5)"},
        {"sqrt(x*x+y*y)", "sqrt(x times x plus y times y)"},
        {"e = m*c^2", "e equals m times c to the power of 2"},
        {"print($3) and Lst$name and $Mydata",
         "print( dollar 3) and Lst dollar name and dollar Mydata"},
        {"costs $12.50 a month", "costs 12.50 dollars a month"},
        {"pages 12-14, FIPS 151-2, 1914-18", "pages 12 to 14, FIPS 151-2, 1914-18"},
        {"A\xe2\x80\x93"
         "Za\xe2\x80\x93"
         "z0\xe2\x80\x93"
         "9",
         "A\xe2\x80\x93"
         "Za\xe2\x80\x93"
         "z0\xe2\x80\x93"
         "9"},
        {"set xrange [0:10] at 10:30", "set xrange [0 to 10] at 10:30"},
        {"a footnote* and *emphasis* stay", "a footnote* and *emphasis* stay"},
        {"Paris - the capital", "Paris - the capital"},
    };
    const SpokenSymbols english = SpokenSymbols::ForLanguage(QStringLiteral("en"));
    for (const auto& [text, said] : cases) {
        EXPECT_EQ(english.say(QString::fromUtf8(text)).simplified(), QString::fromUtf8(said))
            << text;
    }
    // Pairs of (line, what WithoutPrompt keeps). R, Python, shell, gnuplot and user@host prompts
    // are removed together with the space after them. A ">" inside a sentence, a capital-letter
    // "Z>" line, and a "%" or "$" that starts ordinary text are all left alone.
    const std::pair<const char*, const char*> prompts[] = {
        {"> x <- c(1, 2)", "x <- c(1, 2)"},
        {">>> print(x)", "print(x)"},
        {"$ djvused -e 'n' book.djvu", "djvused -e 'n' book.djvu"},
        {"gnuplot> set xrange [0:10]", "set xrange [0:10]"},
        {"bash-3.00$ xxd -s 0 mpage.djvu", "xxd -s 0 mpage.djvu"},
        {"user@host:~$ ls", "ls"},
        {"a > b holds", "a > b holds"},
        {"Z> \xc2\xa3 VALEUR.", "Z> \xc2\xa3 VALEUR."},
        {"5 % of it", "5 % of it"},
        {"$5 a month", "$5 a month"},
    };
    for (const auto& [line, kept] : prompts) {
        EXPECT_EQ(WithoutPrompt(QString::fromUtf8(line)), QString::fromUtf8(kept)) << line;
    }
    // German speaks the same operators with its own words, so the rules follow the selected table.
    const SpokenSymbols german = SpokenSymbols::ForLanguage(QStringLiteral("de"));
    EXPECT_EQ(german.say(QStringLiteral("2**8 - 1")).simplified(),
              QStringLiteral("2 hoch 8 minus 1"));
}

}  // namespace
}  // namespace pv
