/*
 * Exercises VoiceList over a real SpeechEngine and a scratch settings store. load builds the
 * user's list with Automatic as item 0 and the engine's voices after it, sorted by name. select
 * stores a voice by its key and keeps the older position key in step, and forDocument picks a
 * voice for a document's language code. An item number is one more than the voice's index in
 * voices(), so the tests subtract one wherever a method takes a voices() index. Messages and
 * opened links go to the ScriptedHost and are checked word for word.
 */
#include "speech/voice_list.h"

#include <QSet>

#include <QSettings>

#include "core/settings_keys.h"
#include "speech/speech_engine.h"
#include "support/engine_test.h"
#include "support/scripted_host.h"

namespace pv {
namespace {

class VoiceListTest : public test::EngineTest {
  protected:
    // Position of a voice in the list as the user sees it (Automatic first).
    int itemOf(const VoiceList& voices, const char* key) {
        // Compares each voice's key text and returns -1 when the key is not installed; callers
        // guard against that with ASSERT_GT.
        for (int i = 0; i < voices.voices().size(); ++i) {
            if (voices.voices()[i].key().text() == QLatin1String(key)) {
                return i + 1;
            }
        }
        return -1;
    }
    // eSpeak NG's voices alone, in its order: what the stored position counted in.
    QList<VoiceInfo> espeakVoices() {
        QList<VoiceInfo> list = engine().voices();
        // Drops every voice whose engine is not kEspeak and keeps the engine's own order, not the
        // list's name order.
        list.removeIf([](const VoiceInfo& v) { return v.engine != VoiceKey::kEspeak; });
        return list;
    }
    test::ScriptedHost host;
};

TEST_F(VoiceListTest, AutomaticComesFirstThenEveryVoiceByNameNamingTheEngine) {
    VoiceList voices(engine(), store(), host);
    ASSERT_TRUE(voices.load());
    const QList<VoiceInfo> installed = engine().voices();
    ASSERT_EQ(voices.items().size(), installed.size() + 1);
    EXPECT_EQ(voices.items()[0], "Automatic (the language of each document)");
    QStringList names;
    for (const VoiceInfo& voice : installed) {
        names.append(voice.displayName);
        EXPECT_TRUE(voice.displayName.startsWith(u"eSpeak NG ") ||
                    voice.displayName.startsWith(u"Flite "))
            << voice.displayName.toStdString();
    }
    // In name order, not the engines' order of language codes (Afrikaans, Amharic, Aragonese…).
    QStringList listed = voices.items().mid(1);
    // Compared as sets first, so missing or extra names show up apart from order, which the index
    // checks below test.
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()),
              QSet<QString>(names.begin(), names.end()));
    const auto at = [&](const char* name) { return listed.indexOf(QString::fromUtf8(name)); };
    // at returns -1 for a missing name, and that would make the comparisons below pass or fail by
    // chance, so Arabic is asserted present first.
    ASSERT_GE(at("eSpeak NG Arabic"), 0);
    EXPECT_LT(at("eSpeak NG Amharic"), at("eSpeak NG Arabic"));
    EXPECT_LT(at("eSpeak NG Chuvash"), at("eSpeak NG Czech"));
    EXPECT_LT(at("eSpeak NG Arabic"), at("eSpeak NG Aragonese"));
    EXPECT_TRUE(voices.automatic()) << "the default for new settings";
    EXPECT_EQ(stored(keys::kVoice), "<none>") << "loading does not store";
    // fallbackIndex indexes voices(), not items(), so no Automatic offset applies.
    EXPECT_EQ(voices.voices()[voices.fallbackIndex()].key().text(), "espeak-ng:gmw/en");
    ASSERT_FALSE(voices.englishVoices().isEmpty());
    for (const VoiceInfo& english : voices.englishVoices()) {
        EXPECT_TRUE(english.language.startsWith(u"en")) << english.displayName.toStdString();
    }
}

TEST_F(VoiceListTest, APickIsStoredByNameAndTheOldPositionKeptInStep) {
    const QList<VoiceInfo> before = espeakVoices();
    VoiceList voices(engine(), store(), host);
    ASSERT_TRUE(voices.load());
    const int german = itemOf(voices, "espeak-ng:gmw/de");
    ASSERT_GT(german, 0);
    // german is an item number, so select takes the list's numbering, in which Automatic is 0.
    voices.select(german);
    EXPECT_EQ(stored(keys::kVoice), "espeak-ng:gmw/de");
    int oldGerman = -1;
    // Finds where gmw/de sits in the eSpeak-only list; kVoiceIndex must hold that number, not the
    // item number.
    for (int i = 0; i < before.size(); ++i) {
        if (before[i].identifier == u"gmw/de") {
            oldGerman = i;
        }
    }
    EXPECT_EQ(stored(keys::kVoiceIndex), QString::number(oldGerman));
    // Item 0 is Automatic: the key becomes "auto", and the position is the engine's default voice
    // index over the eSpeak-only list.
    voices.select(0);
    EXPECT_EQ(stored(keys::kVoice), "auto");
    EXPECT_EQ(stored(keys::kVoiceIndex), QString::number(SpeechEngine::DefaultVoiceIndex(before)))
        << "older versions read English for Automatic";

    VoiceList again(engine(), store(), host);
    // Written after construction but before load, so load reads it; the index must follow the key,
    // not any stored position.
    store().write(keys::kVoice, QStringLiteral("espeak-ng:gmw/de"));
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.index(), german) << "found by name, wherever it now is";
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(VoiceListTest, TheOldPositionIsReadOnceAsTheVoiceItPointedAt) {
    const QList<VoiceInfo> before = espeakVoices();
    // Each case writes only the old position key and checks what load makes of it. "2.2" picks
    // before[2]. "99999" lies past the end and gives Automatic, stored as "auto". "abc" and "-4"
    // give Automatic and leave Voice unwritten. before[3] needs at least four eSpeak voices.
    const struct {
        const char* stored;
        QString key;        // "" for Automatic
        const char* voice;  // what "Voice" holds afterwards; nullptr: the key
    } cases[] = {{"3", before[3].key().text(), nullptr},
                 {"2.2", before[2].key().text(), nullptr},
                 {"99999", QString(), "auto"},
                 // No position at all: as if none were stored.
                 {"abc", QString(), "<none>"},
                 {"-4", QString(), "<none>"}};
    for (const auto& c : cases) {
        // One ini file per case, named by the stored text, so no case inherits another case's
        // converted Voice key.
        const QString file = path(QStringLiteral("old-%1.ini").arg(QLatin1String(c.stored)));
        const auto text = [&file](const char* key) {
            return QSettings(file, QSettings::IniFormat)
                .value(QStringLiteral("Pagevoice/") + QString::fromLatin1(key), "<none>")
                .toString();
        };
        // Written with QSettings directly, so the store meets it only as file content when it
        // loads.
        QSettings(file, QSettings::IniFormat)
            .setValue(QStringLiteral("Pagevoice/Combo1"), QString::fromLatin1(c.stored));
        SettingsStore own(file);
        VoiceList voices(engine(), own, host);
        ASSERT_TRUE(voices.load());
        const std::optional<VoiceInfo> picked = voices.picked();
        EXPECT_EQ(picked ? picked->key().text() : QString(), c.key) << c.stored;
        EXPECT_EQ(text(keys::kVoice.key), c.voice != nullptr ? QString::fromLatin1(c.voice) : c.key)
            << "converted once";
        EXPECT_EQ(text(keys::kVoiceIndex.key), QString::fromLatin1(c.stored))
            << "left for older readers";
    }
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(VoiceListTest, AStoredVoiceThatIsGoneFallsBackToAutomaticWithOneMessage) {
    store().write(keys::kVoice, QStringLiteral("espeak-ng:xyz/gone"));
    VoiceList voices(engine(), store(), host);
    ASSERT_TRUE(voices.load());
    EXPECT_TRUE(voices.automatic());
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].contains(u"espeak-ng:xyz/gone"));
    ASSERT_TRUE(voices.load());
    EXPECT_EQ(host.messages.size(), 1) << "said once";
}

TEST_F(VoiceListTest, UnderAutomaticEachLanguageGetsItsVoice) {
    VoiceList voices(engine(), store(), host);
    ASSERT_TRUE(voices.load());
    // Under Automatic, English goes to the preferred English voice, not to the fallback gmw/en, so
    // the expected key is read from the list.
    const QString preferred = voices.englishVoices()[voices.preferredEnglishIndex()].key().text();
    const struct {
        const char* code;
        QString voice;
        const char* name;
        bool fallback;
    } cases[] = {
        {"de", "espeak-ng:gmw/de", "German", false}, {"ru", "espeak-ng:zle/ru", "Russian", false},
        {"fr", "espeak-ng:roa/fr", "French", false}, {"en", preferred, "English", false},
        {"", "espeak-ng:gmw/en", "", true},
    };
    for (const auto& c : cases) {
        // An empty code stands for a language not recognised: it gets the fallback voice, an empty
        // language name and fallback set.
        const DocumentVoice chosen = voices.forDocument(QString::fromLatin1(c.code));
        EXPECT_EQ(chosen.voice.key().text(), c.voice) << c.code;
        EXPECT_EQ(chosen.languageName, QString::fromLatin1(c.name)) << c.code;
        EXPECT_EQ(chosen.fallback, c.fallback) << c.code;
    }
    // description joins the language name and the voice's display name; the fallback case puts its
    // own wording in place of a language name.
    EXPECT_EQ(voices.forDocument(QStringLiteral("de")).description(), "German, eSpeak NG German");
    EXPECT_EQ(voices.forDocument(QString()).description(),
              "language not recognised, eSpeak NG English (Great Britain) (the fallback voice)");

    // The fallback and the preferred English voice are the user's to choose, and kept.
    const int german = itemOf(voices, "espeak-ng:gmw/de") - 1;
    voices.selectFallback(german);
    EXPECT_EQ(stored(keys::kFallbackVoice), "espeak-ng:gmw/de");
    EXPECT_EQ(voices.forDocument(QString()).voice.key().text(), "espeak-ng:gmw/de");
    const int lastEnglish = static_cast<int>(voices.englishVoices().size()) - 1;
    // selectPreferredEnglish takes an index into englishVoices(), not an item number.
    voices.selectPreferredEnglish(lastEnglish);
    const QString chosenEnglish = voices.englishVoices()[lastEnglish].key().text();
    EXPECT_EQ(stored(keys::kPreferredEnglishVoice), chosenEnglish);
    // A new VoiceList over the same store shows that both choices survive a reload.
    VoiceList again(engine(), store(), host);
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.forDocument(QStringLiteral("en")).voice.key().text(), chosenEnglish);
    EXPECT_EQ(again.forDocument(QString()).voice.key().text(), "espeak-ng:gmw/de");

    // A picked voice reads every document, whatever its language.
    again.select(itemOf(again, "espeak-ng:zle/ru"));
    EXPECT_EQ(again.forDocument(QStringLiteral("de")).voice.key().text(), "espeak-ng:zle/ru");
    EXPECT_EQ(again.forDocument(QStringLiteral("de")).languageName, "German");
}

TEST_F(VoiceListTest, TheCommandLineNamesAVoiceSeveralWays) {
    VoiceList voices(engine(), store(), host);
    ASSERT_TRUE(voices.load());
    const int german = itemOf(voices, "espeak-ng:gmw/de");
    // find returns item numbers. It gives 0 for "auto", and a voice's item for its key, its
    // display name or its item number as text. Unknown text and out-of-range numbers give -1.
    EXPECT_EQ(voices.find(QStringLiteral("auto")), 0);
    EXPECT_EQ(voices.find(QStringLiteral("espeak-ng:gmw/de")), german);
    EXPECT_EQ(voices.find(QStringLiteral("eSpeak NG German")), german);
    EXPECT_EQ(voices.find(QString::number(german)), german);
    EXPECT_EQ(voices.find(QStringLiteral("no such voice")), -1);
    EXPECT_EQ(voices.find(QStringLiteral("100000")), -1);
}

TEST_F(VoiceListTest, RefreshAndTheAdviceButtons) {
    VoiceList voices(engine(), store(), host);
    // Called with no load before it, and the success text still appears.
    voices.refresh();
    EXPECT_EQ(host.messages,
              QStringList{"Done.\r\rList has been refreshed with the latest voices found within "
                          "the eSpeak NG speech engine."});
    host.messages.clear();
    // Answers are used in order: no to addVoices and yes to addLanguages, so only addLanguages
    // opens a link.
    host.yesNoAnswers = {false, true};
    voices.addVoices();
    voices.addLanguages();
    EXPECT_EQ(host.messages,
              (QStringList{
                  "This software uses eSpeak NG text-to-speech (TTS) as its backbone. If you "
                  "would like to add voices, you need to:\r\n\r\n1. Download them from the "
                  "web.\r\n2. Install them to the eSpeak NG speech engine.\r\n2. Click the "
                  "'Refresh List' button in this software.\r\n\r\nWould you like to see the "
                  "voices available for download on the web?",
                  "This software uses eSpeak NG text-to-speech (TTS) as its backbone. If you "
                  "would like to add languages, you need download and install them.\r\n\r\nWould "
                  "you like to open the eSpeak NG website now?"}));
    EXPECT_EQ(host.openedUrls,
              QStringList{"https://github.com/espeak-ng/espeak-ng/blob/master/docs/languages.md"});
}

TEST_F(VoiceListTest, NoUsableEngineSaysSoAndLeavesTheListAlone) {
    // engine() makes the engine only at its first call below, so that engine looks for eSpeak NG
    // data in this empty folder and finds no voices.
    qputenv("ESPEAK_DATA_PATH", makeFolder(QStringLiteral("empty")).toUtf8());
    VoiceList voices(engine(), store(), host);
    EXPECT_FALSE(voices.load());
    EXPECT_TRUE(voices.items().isEmpty());
    voices.refresh();
    EXPECT_EQ(host.messages, (QStringList{"No voices found within the eSpeak NG speech engine.",
                                          "No voices found within the eSpeak NG speech engine."}))
        << "no refresh text after a failure";
}

}  // namespace
}  // namespace pv
