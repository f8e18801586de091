/*
 * Checks the text-to-value helpers behind stored settings: the leading number of a text, its whole
 * number rounded half to even, truth words in any case or as numbers, and the texts written back
 * for truth values and numbers.
 */
#include "base/value_text.h"

#include <gtest/gtest.h>

#include "base/app_error.h"

namespace pv {
namespace {

struct NumberCase {
    const char* text;
    double number;
    int whole;
};

TEST(ValueText, ReadsTheLeadingNumberAndRoundsHalvesToEven) {
    // Only a leading plain decimal is read: "1.2.3" stops at the second dot, "1.5e3" ignores the
    // exponent and gives 1.5 then 2, ".5" gives 0.5 then 0, and ties go to even, so 2.5 gives 2,
    // 3.5 gives 4 and -2.5 gives -2.
    const NumberCase cases[] = {
        {"20", 20, 20},    {"-3", -3, -3},     {"  7 apples", 7, 7}, {"2.5", 2.5, 2},
        {"3.5", 3.5, 4},   {"-2.5", -2.5, -2}, {"+4", 4, 4},         {"1.2.3", 1.2, 1},
        {"abc", 0, 0},     {"", 0, 0},         {"-", 0, 0},          {".5", 0.5, 0},
        {"1.5e3", 1.5, 2}, {"12abc", 12, 12},  {"\t9", 9, 9},
    };
    for (const NumberCase& c : cases) {
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromUtf8(c.text)), c.number) << c.text;
        EXPECT_EQ(LeadingWholeNumber(QString::fromUtf8(c.text)), c.whole) << c.text;
    }
}

TEST(ValueText, ReadsTruthValuesInAnyCaseOrAsNumbers) {
    // Any number other than zero reads as true, so -1 and 2.5 are true, and spaces around a number
    // are allowed.
    const std::pair<const char*, bool> cases[] = {
        {"True", true}, {"FALSE", false}, {"true", true}, {"fAlSe", false}, {"1", true},
        {"0", false},   {"-1", true},     {"2.5", true},  {" 0 ", false},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ParseTruth(QString::fromUtf8(text)), value) << text;
    }
}

TEST(ValueText, AnyOtherTruthTextIsAnError) {
    // Other yes-words, a partial word, trailing text after a number and an empty text all throw.
    for (const char* text : {"yes", "", "Tru", "1x", "on"}) {
        EXPECT_THROW(ParseTruth(QString::fromUtf8(text)), AppError) << text;
    }
}

TEST(ValueText, WritesTheStoredForms) {
    EXPECT_EQ(TruthText(true), "True");
    EXPECT_EQ(TruthText(false), "False");
    EXPECT_EQ(NumberText(-3), "-3");
}

}  // namespace
}  // namespace pv
