/*
 * Checks the table of spoken languages against the speech engine and the language guesser. Every
 * listed language must name an installed voice, have a name, appear once and have a fingerprint.
 * Every fingerprint whose base language has a voice must be reachable through LanguageByCode.
 * LanguageByCode must also map the spellings documents carry onto the table's codes: two- and
 * three-letter codes, regions, scripts, names and any letter case.
 */
#include "speech/language_voices.h"

#include <QDir>
#include <QSet>

#include "speech/speech_engine.h"
#include "support/engine_test.h"
#include "text/language_guesser.h"

namespace pv {
namespace {

class LanguageVoicesTest : public test::EngineTest {};

TEST_F(LanguageVoicesTest, EveryLanguageHasItsFingerprintAndAnInstalledVoice) {
    ASSERT_TRUE(engine().ready());
    QSet<QString> identifiers;
    // Collects the identifiers of installed voices so each listed language's voice can be looked
    // up.
    for (const VoiceInfo& voice : engine().voices()) {
        identifiers.insert(voice.identifier);
    }
    QSet<QString> codes;
    for (const LanguageVoice& language : SpokenLanguages()) {
        SCOPED_TRACE(language.code.toStdString());
        EXPECT_TRUE(identifiers.contains(language.voice)) << language.voice.toStdString();
        EXPECT_FALSE(language.name.isEmpty());
        EXPECT_FALSE(codes.contains(language.code)) << "listed twice";
        codes.insert(language.code);
    }
    // One guessable code per spoken language, so the guesser's ready() check below covers every
    // row of the table.
    EXPECT_EQ(GuessableCodes().size(), SpokenLanguages().size());
    const LanguageGuesser guesser(GuessableCodes());
    EXPECT_TRUE(guesser.ready()) << "a code without its fingerprint";
}

TEST_F(LanguageVoicesTest, NoLanguageWithBothAFingerprintAndAVoiceIsLeftOut) {
    ASSERT_TRUE(engine().ready());
    // Fingerprints are the .lm files in the guesser's default folder. Dropping the suffix leaves
    // codes such as "sr-Latn".
    const QStringList fingerprints = QDir(LanguageGuesser::DefaultFolder())
                                         .entryList({"*.lm"}, QDir::Files)
                                         .replaceInStrings(".lm", "");
    // More than 100 guards against an empty or wrong folder, which would let the loop below pass
    // without checking anything.
    ASSERT_GT(fingerprints.size(), 100);
    QSet<QString> spoken;
    for (const VoiceInfo& voice : engine().voices()) {
        // Voices are matched on the part before the first hyphen, so a voice for "en-us" counts as
        // "en".
        spoken.insert(voice.language.section(u'-', 0, 0));
    }
    for (const QString& code : fingerprints) {
        // A fingerprint must be covered when its base part is spoken. "az-Cyrl" is the one
        // exception, and its row below expects "".
        if (spoken.contains(code.section(u'-', 0, 0)) && code != "az-Cyrl") {
            EXPECT_TRUE(LanguageByCode(code).has_value()) << code.toStdString();
        }
    }
    EXPECT_GE(SpokenLanguages().size(), 80);
}

TEST(LanguageByCode, ReadsTheCodesDocumentsCarry) {
    struct Case {
        const char* written;
        const char* code;  // "" when it is no language we speak
    };
    // The rows show that region suffixes are dropped and that both three-letter forms
    // ("ger"/"deu") are accepted. English names are read even when padded and lower case, while
    // script subtags are kept for sr and zh. A known region or script after an unknown base gives
    // "".
    const Case cases[] = {
        {"en", "en"},
        {"en-us", "en"},
        {"EN_GB", "en"},
        {"eng", "en"},
        {"English", "en"},
        {"de", "de"},
        {"de-DE", "de"},
        {"de_AT", "de"},
        {"deu", "de"},
        {"ger", "de"},
        {" german ", "de"},
        {"fre", "fr"},
        {"fra", "fr"},
        {"fr-CA", "fr"},
        {"cze", "cs"},
        {"ces", "cs"},
        {"rus", "ru"},
        {"ru-RU", "ru"},
        {"pt-BR", "pt"},
        {"por", "pt"},
        {"no", "nb"},
        {"nor", "nb"},
        {"nb-NO", "nb"},
        {"nno", "nn"},
        {"sr", "sr-Cyrl"},
        {"srp", "sr-Cyrl"},
        {"sr-Latn-RS", "sr-Latn"},
        {"sr-latn", "sr-Latn"},
        {"zh", "zh-Hans"},
        {"zh-CN", "zh-Hans"},
        {"chi", "zh-Hans"},
        {"zh-TW", "zh-Hant"},
        {"zh-Hant-HK", "zh-Hant"},
        {"gn", "gug"},
        {"qu", "quz"},
        {"iw", "he"},
        {"", ""},
        {"-", ""},
        {"xx", ""},
        {"xx-en", ""},
        {"tlh", ""},
        {"az-Cyrl", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        const auto language = LanguageByCode(QString::fromUtf8(c.written));
        // An empty optional is compared as an empty string, so "no language" rows can use "".
        EXPECT_EQ(language ? language->code : QString(), QString::fromUtf8(c.code));
    }
    EXPECT_EQ(LanguageByCode("deu")->voice, "gmw/de");
    EXPECT_EQ(LanguageByCode("en-us")->voice, "gmw/en");
    EXPECT_EQ(LanguageByCode("ru")->name, "Russian");
}

}  // namespace
}  // namespace pv
