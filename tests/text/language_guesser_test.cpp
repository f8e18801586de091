/*
 * Tests LanguageGuesser. It is built from a list of codes and an optional folder, reports through
 * ready() whether it has every code's data, and guess() returns the best-matching codes, best
 * first, or an empty list. Samples are made by repeating short prose to a set length. The cases
 * cover correct answers on plain prose, answers kept within the guesser's own codes, near
 * neighbours offered together, refusals on too little text or text without language, and the
 * behaviour when data is missing.
 */
#include "text/language_guesser.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRandomGenerator>

#include "support/scratch.h"

namespace pv {
namespace {

// Adds whole copies, each followed by a newline, until the size reaches `bytes`, so the result can
// overshoot by up to one copy. For example, a 99-byte text with bytes = 250 gives three 100-byte
// copies, 300 bytes.
QByteArray Repeated(const char* text, int bytes) {
    QByteArray out;
    while (out.size() < bytes) {
        out += text;
        out += '\n';
    }
    return out;
}

// Everyday prose of a few languages, each repeated to about a sample's length.
const char* const kEnglish =
    "The keeper climbed the stairs every evening to light the lamp, and from the top he could "
    "see the whole of the bay, the fishing boats coming home and the smoke of the village.";
const char* const kGerman =
    "Der Leuchtturmwärter stieg jeden Abend die Treppe hinauf, um die Lampe anzuzünden, und von "
    "oben konnte er die ganze Bucht sehen, die heimkehrenden Fischerboote und den Rauch des "
    "Dorfes.";
const char* const kRussian =
    "Каждый вечер смотритель поднимался по лестнице, чтобы зажечь фонарь, и сверху он видел всю "
    "бухту, возвращающиеся домой рыбацкие лодки и дым над деревней.";
const char* const kGreek =
    "Κάθε βράδυ ο φύλακας ανέβαινε τη σκάλα για να ανάψει τον φανό, και από ψηλά έβλεπε όλο τον "
    "κόλπο, τις βάρκες των ψαράδων που γύριζαν σπίτι και τον καπνό του χωριού.";
// Bokmål, from the corpus's Norwegian report, and Danish, from H. C. Andersen.
const char* const kBokmal =
    "Det globale presset på strategiske og livsnødvendige ressurser vil i stor grad bestemmes av "
    "graden av økonomisk vekst, konfliktnivået mellom stater, demografisk utvikling og "
    "utfordringer knyttet til regionale og globale klima- og miljøutfordringer. Rent vann og mat "
    "vil bli knapphetsgoder i enkelte områder. USA vil beholde sin teknologiske overlegenhet, men "
    "har, i likhet med en rekke NATO-land, måttet foreta store kutt i sine budsjetter som følge av "
    "finanskrisen og ettervirkninger av denne.";
const char* const kDanish =
    "Der var så dejligt ude på landet; det var sommer, kornet stod gult, havren grøn, høet var "
    "rejst i stakke nede i de grønne enge, og der gik storken på sine lange, røde ben og snakkede "
    "ægyptisk, for det sprog havde han lært af sin moder. Rundt om ager og eng var der store "
    "skove, og midt i skovene dybe søer; jo, der var rigtignok dejligt derude på landet!";

// The order matters: codes() is expected to return exactly this list.
const QStringList kSome{"en", "de", "fr", "ru", "da", "nb", "nn", "sv", "el", "it"};

TEST(LanguageGuesser, NamesTheLanguageOfEverydayProse) {
    const LanguageGuesser guesser(kSome);
    ASSERT_TRUE(guesser.ready());
    EXPECT_EQ(guesser.codes(), kSome);
    struct Case {
        const char* text;
        const char* language;
    };
    for (const Case& c : {Case{kEnglish, "en"}, Case{kGerman, "de"}, Case{kRussian, "ru"},
                          Case{kGreek, "el"}, Case{kBokmal, "nb"}, Case{kDanish, "da"}}) {
        SCOPED_TRACE(c.language);
        // About 5000 bytes is well above the shortest sample, so the expected language must come
        // first.
        const QStringList found = guesser.guess(Repeated(c.text, 5000));
        ASSERT_FALSE(found.isEmpty());
        EXPECT_EQ(found.first(), QString::fromLatin1(c.language)) << found.join(u' ').toStdString();
    }
}

TEST(LanguageGuesser, AnswersOnlyAmongItsOwnLanguages) {
    // Greek prose to a guesser that knows no Greek still gets one of its own languages, or none.
    const LanguageGuesser guesser({"en", "de"});
    ASSERT_TRUE(guesser.ready());
    for (const char* text : {kGreek, kRussian, kBokmal}) {
        for (const QString& code : guesser.guess(Repeated(text, 5000))) {
            EXPECT_TRUE(code == "en" || code == "de") << code.toStdString();
        }
    }
    // Close neighbours are offered with the best, and best first.
    const QStringList norwegian =
        LanguageGuesser({"da", "nb", "en"}).guess(Repeated(kBokmal, 5000));
    EXPECT_EQ(norwegian, QStringList({"nb", "da"}));
}

TEST(LanguageGuesser, TooLittleOrNoLanguageGivesNoGuess) {
    const LanguageGuesser guesser(kSome);
    ASSERT_TRUE(guesser.ready());
    // A random jumble of consonants is close to too many languages to be any of them.
    QRandomGenerator random(7);
    QByteArray jumble;
    while (jumble.size() < 5000) {
        // bounded(2, 9) excludes 9, so each run of consonants is 2 to 8 letters long.
        for (int i = random.bounded(2, 9); i > 0; --i) {
            jumble += "qwxzjkvbpy"[random.bounded(10)];
        }
        jumble += ' ';
    }
    // A guesser over every fingerprint in the default folder: each "*.lm" file name with ".lm"
    // removed becomes a code.
    const LanguageGuesser everything(QDir(LanguageGuesser::DefaultFolder())
                                         .entryList({"*.lm"}, QDir::Files, QDir::Name)
                                         .replaceInStrings(".lm", ""));
    ASSERT_TRUE(everything.ready());
    struct Case {
        const char* what;
        const LanguageGuesser& guesser;
        QByteArray text;
    };
    for (const Case& c :
         {Case{"nothing", guesser, {}}, Case{"one sentence", guesser, "Das ist ein kurzer Satz."},
          Case{"just under the least", guesser,
               Repeated(kGerman, 400).left(LanguageGuesser::kShortestSample - 1)},
          Case{"digits and spaces", guesser, Repeated("12 345 6789 ", 5000)},
          Case{"a jumble", everything, jumble}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.guesser.guess(c.text), QStringList());
    }
    // Just enough German is German.
    EXPECT_EQ(guesser.guess(Repeated(kGerman, 400).left(LanguageGuesser::kShortestSample)).value(0),
              "de");
}

// A scratch fixture, so an empty fingerprint folder can be made on disk.
class LanguageGuesserData : public test::ScratchTest {};

TEST_F(LanguageGuesserData, MissingFingerprintsLeaveItUnready) {
    const QString empty = makeFolder(QStringLiteral("no-fingerprints"));
    struct Case {
        const char* what;
        QStringList codes;
        QString folder;
    };
    // The three cases are no data files at all, one code without a file, and an empty code list.
    // ready() is false for each.
    for (const Case& c : {Case{"no data", {"en", "de"}, empty},
                          Case{"an unknown code", {"en", "xx"}, LanguageGuesser::DefaultFolder()},
                          Case{"no codes", {}, LanguageGuesser::DefaultFolder()}}) {
        SCOPED_TRACE(c.what);
        // The second argument replaces the default fingerprint folder.
        const LanguageGuesser guesser(c.codes, c.folder);
        EXPECT_FALSE(guesser.ready());
        // What it has still answers, and nothing it lacks ever does.
        for (const QString& code : guesser.guess(Repeated(kEnglish, 5000))) {
            EXPECT_TRUE(guesser.codes().contains(code));
        }
    }
}

}  // namespace
}  // namespace pv
