#include "text/ascii_speech.h"

#include <gtest/gtest.h>

#include "core/speech_marks.h"

namespace pv {
namespace {

TEST(AsciiForSpeech, SpellsEveryLineInAsciiAnEnglishVoiceReads) {
    const std::pair<const char*, const char*> cases[] = {
        // Accents and letters of their own.
        {"caf\xc3\xa9 na\xc3\xafve \xc3\x85ngstr\xc3\xb6m", "cafe naive Angstrom"},
        {"Stra\xc3\x9f"
         "e, \xc3\x86sop, \xc5\x93uvre, S\xc3\xb8ren",
         "Strasse, AEsop, oeuvre, Soren"},
        {"\xc5\x81\xc3\xb3"
         "d\xc5\xba, \xc4\x90or\xc4\x91"
         "e, \xc3\x9e\xc3\xb3r",
         "Lodz, Dorde, Thor"},
        {"\xef\xac\x81ne \xc2\xb2 x\xc2\xa0km hy\xc2\xad"
         "phen",
         "fine 2 x km hyphen"},
        // Typographic punctuation; a dash is a phrase break that no run of commas can swallow.
        {"it\xe2\x80\x99s \xe2\x80\x9c"
         "fine\xe2\x80\x9d",
         "it's \"fine\""},
        {"\xc2\xabnon\xc2\xbb \xe2\x80\x9ehier\xe2\x80\x9c", "\"non\" \"hier\""},
        {"wait\xe2\x80\xa6 no", "wait... no"},
        {"yes \xe2\x80\x94 no", "yes -- no"},
        {"yes\xe2\x80\x94no", "yes -- no"},
        {"Paris\xe2\x80\x93London,,, then", "Paris -- London,,, then"},
        {"\xe2\x88\x92"
         "7",
         "-7"},
        // Symbols the English table has words for.
        {"5 \xe2\x82\xac \xc2\xb1 2 \xc2\xb0"
         "C",
         "5 euros plus or minus 2 degrees Celsius "},
        {"a \xe2\x89\xa4 b \xc3\x97 c", "a less than or equal to b times c"},
        // Greek and Cyrillic in Latin letters; a lone Greek letter by its name.
        {"the \xce\xb1 particle and \xce\x94"
         "x",
         "the alpha particle and Dx"},
        {"\xce\xa3\xcf\x89\xce\xba\xcf\x81\xce\xac\xcf\x84\xce\xb7\xcf\x82", "Sokratis"},
        {"\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0 "
         "\xd0\xa7\xd0\xb5\xd1\x85\xd0\xbe\xd0\xb2",
         "Moskva Chekhov"},
        {"\xd0\xa9\xd1\x83\xd0\xba\xd0\xb0 \xd1\x91\xd0\xb6 \xd0\xb9\xd0\xbe\xd0\xb3",
         "Shchuka yozh yog"},
        // Other scripts are dropped.
        {"see \xe6\x9d\xb1\xe4\xba\xac now", "see now"},
        {"math \xf0\x9d\x91\xa5 and \xf0\x9f\x98\x80 smile", "math x and smile"},
        // Plain text, pauses and marks pass untouched.
        {"The keeper.,,, Then,, he", "The keeper.,,, Then,, he"},
        {"\xee\x80\x81"
         "caf\xc3\xa9,,,\xee\x80\x82 end ",
         "\xee\x80\x81"
         "cafe,,,\xee\x80\x82 end "},
    };
    for (const auto& [text, spelled] : cases) {
        const QString out = AsciiForSpeech(QString::fromUtf8(text));
        EXPECT_EQ(out, QString::fromUtf8(spelled)) << text;
        for (const QChar c : out) {
            EXPECT_TRUE(c.unicode() < 0x80 || IsMark(c)) << text;
        }
    }
}

}  // namespace
}  // namespace pv
