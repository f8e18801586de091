/*
 * Tests the text-to-value conversions. WholeNumber accepts only a plain decimal with an optional
 * sign and surrounding blanks, and rounds halves to even, so 2.5 gives 2 and 3.5 gives 4. Truth
 * takes True or False in any case, or any number, with nonzero meaning true. The writers give the
 * stored forms.
 */
#include "core/value_text.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

TEST(ValueText, ReadsPlainDecimalNumbersAndRoundsHalvesToEven) {
    const struct {
        const char* text;
        // An empty optional marks text that must be refused, such as exponents, hex, digit groups,
        // inf, nan or values past the int range.
        std::optional<int> whole;
    } cases[] = {
        {"20", 20},    {"-3", -3},    {" 7 ", 7},          {"2.5", 2},
        {"3.5", 4},    {"-2.5", -2},  {"+4", 4},           {".5", 0},
        {"\t9", 9},    {"41.8", 42},  {"7 apples", {}},    {"1.2.3", {}},
        {"abc", {}},   {"", {}},      {"-", {}},           {"1.5e3", {}},
        {"1e308", {}}, {"inf", {}},   {"nan", {}},         {"12abc", {}},
        {"0x10", {}},  {"1 000", {}}, {"99999999999", {}}, {"-99999999999", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WholeNumber(QString::fromUtf8(c.text)), c.whole) << c.text;
    }
    EXPECT_EQ(DecimalNumber(QStringLiteral("-2.25")), -2.25);
}

TEST(ValueText, ReadsTruthValuesInAnyCaseOrAsNumbers) {
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"True", true}, {"FALSE", false}, {"true", true}, {"fAlSe", false}, {"1", true},
        {"0", false},   {"-1", true},     {"2.5", true},  {" 0 ", false},   {"yes", {}},
        {"", {}},       {"Tru", {}},      {"1x", {}},     {"on", {}},       {"nan", {}},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(Truth(QString::fromUtf8(text)), value) << text;
    }
}

TEST(ValueText, WritesTheStoredForms) {
    EXPECT_EQ(TruthText(true), "True");
    EXPECT_EQ(TruthText(false), "False");
    EXPECT_EQ(NumberText(-3), "-3");
}

}  // namespace
}  // namespace pv
