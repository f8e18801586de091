/*
 * Checks start-up against what the settings file holds: values are planted, start() builds a new
 * store and session over the same file and runs StartUp, and each test then reads the controls,
 * the host's messages and what stored gives back. The order is plant, then start, then check, and
 * a test may start more than once, each start seeing only what the earlier one wrote to the file.
 * loaded keeps StartUp's answer, while the session stays readable even after a failed start.
 */
#include "session/start_up.h"

#include <QFile>
#include <QSettings>
#include <cstdlib>

#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "library/scrambler.h"
#include "session/session.h"
#include "support/scripted_host.h"
#include "support/session_test.h"

namespace pv {
namespace {

class StartupTest : public test::SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        // The program folder, under which the first start's Samples files and a stray output.wav
        // are placed.
        programFolder = makeFolder(QStringLiteral("app"));
    }
    // Starts the program against what the settings file holds now, as a new process would.
    Session& start() {
        // The old session is destroyed before the store it was built on is replaced, so no session
        // outlives its store.
        session.reset();
        // A new store over the same ini file, so only what was written to the file carries over
        // from an earlier start.
        fresh = std::make_unique<SettingsStore>(iniFile());
        // Cleared so each start's message count is its own.
        host.messages.clear();
        session = std::make_unique<Session>(*fresh, host, engine(),
                                            AppPaths{programFolder, tempFolder()});
        // The session is kept even when StartUp returns false, so a test can see how far start-up
        // got.
        loaded = StartUp(*session);
        return *session;
    }

    test::ScriptedHost host;
    QString programFolder;
    std::unique_ptr<SettingsStore> fresh;
    std::unique_ptr<Session> session;
    bool loaded = false;
};

TEST_F(StartupTest, FirstStartRestoresTheDefaultsAndWritesBackWhatChanged) {
    // Two sample documents make up the list that a first start stores as the snapshot.
    writeFile(QStringLiteral("app/Samples/a.djvu"), "a");
    writeFile(QStringLiteral("app/Samples/b.djvu"), "b");
    Session& m = start();
    ASSERT_TRUE(loaded);
    // With nothing stored, volume starts at 20 and rate at 0.
    EXPECT_EQ(m.volume.value(), 20);
    EXPECT_EQ(m.rate.value(), 0);
    EXPECT_EQ(m.volume.label(), "Volume Level = 20");
    EXPECT_EQ(m.rate.label(), "Speech Rate = 0");
    EXPECT_EQ(m.output.outputFolder(), path(QStringLiteral("home/Desktop/")));
    EXPECT_TRUE(m.output.selected(OutputOptions::EachDocument));
    EXPECT_FALSE(m.output.selected(OutputOptions::AllInOne));
    EXPECT_TRUE(m.output.selected(OutputOptions::ToFolder));
    EXPECT_FALSE(m.output.selected(OutputOptions::BesideOriginal));
    EXPECT_TRUE(m.output.folderBoxEnabled());
    EXPECT_FALSE(m.voices.items().isEmpty());
    EXPECT_GE(m.voices.index(), 0);

    // Every control that moved away from its design-time state wrote its key back.
    EXPECT_EQ(stored(keys::kVolumeLevel), "20");
    // The rate stays at 0, its design-time value, so no key is written for it.
    EXPECT_EQ(stored(keys::kSpeechRate), "<none>") << "the rate slider did not move";
    EXPECT_EQ(stored(keys::kOutputFolder), path(QStringLiteral("home/Desktop/")));
    EXPECT_EQ(stored(keys::kEachDocument), "True");
    EXPECT_EQ(stored(keys::kAllInOne), "False");
    EXPECT_EQ(stored(keys::kToFolder), "True");
    EXPECT_EQ(stored(keys::kBesideOriginal), "False");
    // The stored list is scrambled; unscrambled it is the two sample paths, a before b, joined by
    // '|'.
    EXPECT_EQ(UnscrambleText(stored(keys::kSnapshot)),
              programFolder + "/Samples/a.djvu|" + programFolder + "/Samples/b.djvu");
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join('\n').toStdString();
}

TEST_F(StartupTest, EachOptionPairEndsWithOneSelected) {
    struct Case {
        const char *o1, *o2, *o3, *o4;
        bool each, all, folder, beside, folderBox;
        bool told;  // the settings message names a pair
    };
    // Rows walk the pairs: both true keeps the first of each pair with no message, both false
    // falls back to the defaults with a message, and unreadable values such as "maybe" and "?" do
    // the same.
    const Case cases[] = {
        {"True", "True", "True", "True", true, false, true, false, true, false},
        // Neither: no mode at all would make nothing; the defaults, and the user is told.
        {"False", "False", "False", "False", true, false, true, false, true, true},
        {"False", "True", "False", "True", false, true, false, true, false, false},
        {"1", "0", "-1", "0", true, false, true, false, true, false},
        {"maybe", "0", "0", "?", true, false, true, false, true, true},
    };
    // Every key is planted again each time, so what an earlier start wrote back cannot carry into
    // the next case.
    for (const Case& c : cases) {
        plant(keys::kEachDocument, QString::fromLatin1(c.o1));
        plant(keys::kAllInOne, QString::fromLatin1(c.o2));
        plant(keys::kToFolder, QString::fromLatin1(c.o3));
        plant(keys::kBesideOriginal, QString::fromLatin1(c.o4));
        Session& m = start();
        EXPECT_EQ(host.messages.size(), c.told ? 1 : 0) << host.messages.join('\n').toStdString();
        EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join('\n').toStdString();
        EXPECT_EQ(m.output.selected(OutputOptions::EachDocument), c.each) << c.o1 << c.o2;
        EXPECT_EQ(m.output.selected(OutputOptions::AllInOne), c.all) << c.o1 << c.o2;
        EXPECT_EQ(m.output.selected(OutputOptions::ToFolder), c.folder) << c.o3 << c.o4;
        EXPECT_EQ(m.output.selected(OutputOptions::BesideOriginal), c.beside) << c.o3 << c.o4;
        // In every row the folder box follows ToFolder.
        EXPECT_EQ(m.output.folderBoxEnabled(), c.folderBox) << c.o3 << c.o4;
    }
    // Both stored true: selecting EachDocument stores AllInOne as False.
    plant(keys::kEachDocument, QStringLiteral("True"));
    plant(keys::kAllInOne, QStringLiteral("True"));
    start();
    // Start-up writes back the value it shows, so the pair stored both true comes out with
    // AllInOne as False.
    EXPECT_EQ(stored(keys::kAllInOne), "False");
}

TEST_F(StartupTest, StoredSliderValuesAreRoundedAndShown) {
    plant(keys::kSpeechRate, QStringLiteral("-3"));
    // 41.8 rounds to 42, which is shown and written back, while -3 is kept as it is.
    plant(keys::kVolumeLevel, QStringLiteral("41.8"));
    Session& m = start();
    EXPECT_EQ(m.rate.value(), -3);
    EXPECT_EQ(m.rate.label(), "Speech Rate = -3");
    EXPECT_EQ(m.volume.value(), 42);
    EXPECT_EQ(stored(keys::kVolumeLevel), "42");
    // Rounding does not count as damage, so no message is given.
    EXPECT_TRUE(host.messages.isEmpty());
}

// A value that cannot be used starts from its default, never from 0 (a silent book), and the
// user is told once, naming each.
TEST_F(StartupTest, DamagedValuesStartFromTheirDefaultsWithOneMessage) {
    const struct {
        const char* volume;
        int shown;
    } cases[] = {{"loud", 20}, {"-5", 20}, {"500", 20}, {"1e308", 20}, {"0", 0}, {"100", 100}};
    for (const auto& c : cases) {
        plant(keys::kVolumeLevel, QString::fromLatin1(c.volume));
        // The damaged Option1 is planted every time, so there is always exactly one message,
        // whether or not the volume is named in it.
        plant(keys::kEachDocument, QStringLiteral("maybe"));
        plant(keys::kBesideOriginal, QStringLiteral("True"));
        plant(keys::kToFolder, QStringLiteral("False"));
        Session& m = start();
        ASSERT_TRUE(loaded);
        EXPECT_EQ(m.volume.value(), c.shown) << c.volume;
        EXPECT_EQ(m.volume.label(), QStringLiteral("Volume Level = %1").arg(c.shown));
        EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join('\n').toStdString();
        ASSERT_EQ(host.messages.size(), 1) << host.messages.join('\n').toStdString();
        EXPECT_TRUE(host.messages[0].contains("\"Option1\" (maybe)"));
        EXPECT_EQ(host.messages[0].contains("\"Volume Level\""), c.shown != std::atoi(c.volume))
            << host.messages[0].toStdString();
        // The damaged value reads as its default; the later steps still ran.
        EXPECT_TRUE(m.output.selected(OutputOptions::EachDocument));
        EXPECT_TRUE(m.output.selected(OutputOptions::BesideOriginal));
        // BesideOriginal is chosen, so the folder box is disabled even though Option1 was damaged.
        EXPECT_FALSE(m.output.folderBoxEnabled());
        EXPECT_EQ(stored(keys::kEachDocument), "True") << "the pair is stored as it is shown";
    }
}

TEST_F(StartupTest, ALaterStartLeavesTheSampleListAndDeletesAStrayWav) {
    // A snapshot already present marks a later start, so the sample list is left as it is.
    store().write(keys::kSnapshot, QStringLiteral("kept"));
    const QString stray = writeFile(QStringLiteral("app/output.wav"), "RIFF");
    start();
    EXPECT_EQ(stored(keys::kSnapshot), "kept");
    EXPECT_FALSE(QFile::exists(stray));
}

TEST_F(StartupTest, AMissingToolIsNamedWithItsPackage) {
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", makeFolder(QStringLiteral("emptybin")).toUtf8());
    start();
    // PATH is restored before any assertion, so a failing check cannot leave later tests without
    // it.
    qputenv("PATH", path);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].contains("\"djvutxt\""));
    EXPECT_TRUE(host.messages[0].contains("djvulibre-bin"));
    // Only the missing external tool is named, not an encoder.
    EXPECT_FALSE(host.messages[0].contains("\"lame\"")) << "MP3 is encoded in the program";
}

TEST_F(StartupTest, NoUsableSpeechEngineEndsStartUpAfterTheMessage) {
    // Points eSpeak NG at an empty folder, so it finds no voices.
    qputenv("ESPEAK_DATA_PATH", makeFolder(QStringLiteral("no-voices")).toUtf8());
    Session& m = start();
    EXPECT_FALSE(loaded);
    EXPECT_EQ(host.messages, QStringList{"No voices found within the eSpeak NG speech engine."});
    // Volume stays 0, not its default 20, showing that start-up stopped before the sliders were
    // set.
    EXPECT_EQ(m.volume.value(), 0) << "no later step ran";
    EXPECT_EQ(stored(keys::kVolumeLevel), "<none>");
}

}  // namespace
}  // namespace pv
