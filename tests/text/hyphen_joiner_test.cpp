/*
 * Tests the two pieces that decide how a word broken at a line end is read. SpellingDictionary
 * loads one dictionary per language code. HyphenJoiner then judges each left-right pair using a
 * BookVocabulary gathered from the book's lines, plus that dictionary or no dictionary at all.
 */
#include "text/hyphen_joiner.h"

#include "support/scratch.h"
#include "text/spelling_dictionary.h"

namespace pv {
namespace {

// Every listed code must load, including the region variant "en-GB".
TEST(SpellingDictionary, FindsTheInstalledDictionariesOfEachLanguage) {
    for (const char* language : {"en", "en-GB", "de", "fr", "ru", "es", "it"}) {
        const auto dictionary = SpellingDictionary::ForLanguage(QString::fromLatin1(language));
        ASSERT_NE(dictionary, nullptr) << language;
    }
    EXPECT_TRUE(SpellingDictionary::ForLanguage(QStringLiteral("de"))
                    ->knows(QString::fromUtf8("bedeutet")));
    EXPECT_TRUE(SpellingDictionary::ForLanguage(QStringLiteral("ru"))
                    ->knows(QString::fromUtf8("высококачественной")));
    // "spectively" is unknown alone, which the "re"-"spectively" case below relies on.
    EXPECT_FALSE(
        SpellingDictionary::ForLanguage(QStringLiteral("en"))->knows(QStringLiteral("spectively")));
    // An unknown code gives null instead of a fallback dictionary.
    EXPECT_EQ(SpellingDictionary::ForLanguage(QStringLiteral("xx")), nullptr);
    // The second argument lists the folders to search; with only a folder that does not exist,
    // even "en" gives null.
    EXPECT_EQ(SpellingDictionary::ForLanguage(QStringLiteral("en"), {QStringLiteral("/nowhere")}),
              nullptr);
}

TEST(HyphenJoiner, JoinsSplitWordsAndKeepsCompounds) {
    BookVocabulary book;
    // A hyphenated word inside a line ("right-hand") is recorded as a compound.
    book.addLine(QStringLiteral("the right-hand side of a floating-point number, in metadata "));
    book.addLine(QStringLiteral("a word split at the end of this line is not one: pack-"));
    EXPECT_TRUE(book.compounds.contains(QStringLiteral("right-hand")));
    EXPECT_FALSE(book.words.contains(QStringLiteral("pack")));

    const auto english = SpellingDictionary::ForLanguage(QStringLiteral("en"));
    const auto german = SpellingDictionary::ForLanguage(QStringLiteral("de"));
    const HyphenJoiner joiner(book, english.get());
    const HyphenJoiner german_joiner(book, german.get());
    // A null dictionary is accepted; the joiner then judges from the book's vocabulary alone.
    const HyphenJoiner noDictionary(book, nullptr);
    // Each case holds a reference to one of the joiners above, which outlive the array.
    struct Case {
        const HyphenJoiner& joiner;
        const char* left;
        const char* right;
        bool keepsHyphen;
    };
    // The rule the cases trace: the book's own spelling wins ("right-hand" kept, "metadata"
    // joined). Otherwise the dictionary decides: the hyphen goes when the whole is a word and
    // stays when only the parts are. A pair nobody knows is joined. Without a dictionary,
    // "re"-"spectively" is still joined.
    const Case cases[] = {
        {joiner, "re", "spectively", false},  // only the whole is a word
        {joiner, "con", "ducted", false},     // both parts are words, and so is the whole
        {joiner, "well", "known", true},      // both parts are words, the whole is not
        {joiner, "right", "hand", true},      // the book writes it so inside a line
        {joiner, "floating", "point", true},
        {joiner, "meta", "data", false},  // the book writes it whole
        {joiner, "Anglo", "Saxon", true},
        {joiner, "xqzt", "vbwk", false},  // nobody knows: the typesetter's hyphen
        {german_joiner, "be", "deutet", false},
        {noDictionary, "re", "spectively", false},
        {noDictionary, "right", "hand", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.joiner.keepsHyphen(QString::fromUtf8(c.left), QString::fromUtf8(c.right)),
                  c.keepsHyphen)
            << c.left << "-" << c.right;
    }
}

}  // namespace
}  // namespace pv
