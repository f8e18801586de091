#include "text/spoken_symbols.h"

#include <QRegularExpression>

#include <QStringList>

#include "speech/speech_engine.h"
#include "support/scratch.h"
#include "text/text_chunker.h"

namespace pv {
namespace {

// How long the voice takes to say the text.
double SpokenSeconds(SpeechEngine& engine, const VoiceKey& voice, const QString& text) {
    qint64 samples = 0;
    bool given = false;
    engine.speak(
        [&](QString& chunk) {
            chunk = text;
            return !std::exchange(given, true);
        },
        SpeakSettings{voice, 100, 0}, SpeechOutput{[&](const short*, int count) {
            samples += count;
            return true;
        }});
    return double(samples) / engine.sampleRate();
}

// Each symbol of the table, marked up as the engine gets it, makes the document's voice say a
// word: "a SYMBOL b" lasts clearly longer than "a b".
class SymbolsInEachLanguage : public ::testing::TestWithParam<const char*> {};

TEST_P(SymbolsInEachLanguage, EverySymbolIsSpoken) {
    const QString language = QString::fromLatin1(GetParam());
    SpeechEngine engine;
    const QList<VoiceInfo> voices = engine.voices();
    std::optional<VoiceKey> voice;
    for (const VoiceInfo& v : voices) {
        if (!voice && v.engine == VoiceKey::kEspeak &&
            (v.language == language || v.language.startsWith(language + u'-'))) {
            voice = v.key();
        }
    }
    ASSERT_TRUE(voice) << "no voice for " << GetParam();
    const SpokenSymbols symbols = SpokenSymbols::ForLanguage(language);
    ASSERT_TRUE(symbols.hasWords());
    const auto spoken = [&](const QString& text) {
        return SpokenSeconds(engine, *voice, MarkupLine(text, PauseCounts{}, symbols));
    };
    const double plain = spoken(QStringLiteral("a b"));
    const QStringList table =
        QString::fromUtf8("% ‰ $ € £ ¥ + = < > ≤ ≥ ± × ÷ ° @ & # § / <= >= == != <- ->")
            .split(u' ');
    for (const QString& symbol : table) {
        EXPECT_GT(spoken(QStringLiteral("a %1 b").arg(symbol)), plain + 0.05)
            << GetParam() << ": " << symbol.toStdString();
    }
    // A range, a web address and an e-mail address are read, not dropped.
    const QString range = MarkupLine(QString::fromUtf8("238–246"), PauseCounts{}, symbols);
    EXPECT_TRUE(range.startsWith(QStringLiteral("238 ")) &&
                range.endsWith(QStringLiteral(" 246 ")) &&
                range.mid(4, range.size() - 9).front().isLetter())
        << range.toStdString();
    // Two more words at least ("dot", "slash"; "at", "dot").
    EXPECT_GT(spoken(QStringLiteral("www.example.org/a")),
              spoken(QStringLiteral("www example org a")) + 0.3);
    EXPECT_GT(spoken(QStringLiteral("user@example.org")),
              spoken(QStringLiteral("user example org")) + 0.3);
}

INSTANTIATE_TEST_SUITE_P(FourLanguages, SymbolsInEachLanguage,
                         ::testing::Values("en", "de", "fr", "ru"));

// Flite reads bytes: the English words of every symbol, and letters with accents, reach it in
// ASCII, and it says each of them.
class SymbolsForEachFliteVoice : public ::testing::TestWithParam<const char*> {};

TEST_P(SymbolsForEachFliteVoice, EverySymbolIsSpokenInAscii) {
    SpeechEngine engine;
    const VoiceKey voice{QString::fromLatin1(VoiceKey::kFlite), QString::fromLatin1(GetParam())};
    SpokenSymbols symbols = SpokenSymbols::ForLanguage(QStringLiteral("en-us"));
    symbols.spellInAscii();
    const auto markedUp = [&](const QString& text) {
        return MarkupLine(text, PauseCounts{}, symbols);
    };
    const auto spoken = [&](const QString& text) {
        return SpokenSeconds(engine, voice, markedUp(text));
    };
    const double plain = spoken(QStringLiteral("a b"));
    const QStringList table =
        QString::fromUtf8("% ‰ $ € £ ¥ + = < > ≤ ≥ ± × ÷ ° @ & # § / <= >= == != <- ->")
            .split(u' ');
    for (const QString& symbol : table) {
        const QString text = markedUp(QStringLiteral("a %1 b").arg(symbol));
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\\x{20}-\\x{7e}]"))))
            << symbol.toStdString() << ": " << text.toStdString();
        EXPECT_GT(spoken(QStringLiteral("a %1 b").arg(symbol)), plain + 0.05)
            << GetParam() << ": " << symbol.toStdString();
    }
    EXPECT_EQ(markedUp(QString::fromUtf8("café naïve Ångström")), "cafe naive Angstrom ");
}

INSTANTIATE_TEST_SUITE_P(FliteVoices, SymbolsForEachFliteVoice,
                         ::testing::Values("rms", "slt", "awb", "kal16"));

TEST(SpokenText, SentenceEndsAreHeard) {
    // With the case kept the engine pauses at each sentence's end: twenty sentences lose about
    // three seconds when their periods go.
    SpeechEngine engine;
    const VoiceKey english;
    QString withPeriods;
    QString without;
    for (int i = 0; i < 20; ++i) {
        withPeriods += QStringLiteral("The keeper climbed the stairs. ");
        without += QStringLiteral("The keeper climbed the stairs ");
    }
    const SpokenSymbols symbols = SpokenSymbols::ForLanguage(QStringLiteral("en"));
    const auto seconds = [&](const QString& text) {
        return SpokenSeconds(engine, english, MarkupLine(text, PauseCounts{}, symbols));
    };
    EXPECT_GT(seconds(withPeriods), seconds(without) + 2.5);
}

}  // namespace
}  // namespace pv
