#include "session/start_up.h"

#include <QFile>
#include <QSettings>

#include "base/settings_keys.h"
#include "base/settings_store.h"
#include "documents/scrambler.h"
#include "session/session.h"
#include "support/scratch.h"
#include "support/scripted_host.h"

namespace pv {
namespace {

class StartupTest : public test::ScratchTest {
  protected:
    void SetUp() override {
        ScratchTest::SetUp();
        programFolder = makeFolder(QStringLiteral("app"));
    }
    // Starts the program against what the store holds now.
    Session& start() {
        session = std::make_unique<Session>(store(), host, engine(),
                                            AppPaths{programFolder, tempFolder()});
        loaded = StartUp(*session);
        return *session;
    }

    test::ScriptedHost host;
    QString programFolder;
    std::unique_ptr<Session> session;
    bool loaded = false;
};

TEST_F(StartupTest, FirstStartRestoresTheDefaultsAndWritesBackWhatChanged) {
    writeFile(QStringLiteral("app/Samples/a.djvu"), "a");
    writeFile(QStringLiteral("app/Samples/b.djvu"), "b");
    Session& m = start();
    ASSERT_TRUE(loaded);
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
    EXPECT_EQ(stored(keys::kSpeechRate), "<none>") << "the rate slider did not move";
    EXPECT_EQ(stored(keys::kOutputFolder), path(QStringLiteral("home/Desktop/")));
    EXPECT_EQ(stored(keys::kEachDocument), "True");
    EXPECT_EQ(stored(keys::kAllInOne), "False");
    EXPECT_EQ(stored(keys::kToFolder), "True");
    EXPECT_EQ(stored(keys::kBesideOriginal), "False");
    EXPECT_EQ(UnscrambleText(stored(keys::kSnapshot)),
              programFolder + "/Samples/a.djvu|" + programFolder + "/Samples/b.djvu");
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join('\n').toStdString();
}

TEST_F(StartupTest, OptionPairsAreReadOneAfterTheOther) {
    struct Case {
        const char *o1, *o2, *o3, *o4;
        bool each, all, folder, beside, folderBox;
    };
    const Case cases[] = {
        {"True", "True", "True", "True", true, false, true, false, true},
        {"False", "False", "False", "False", false, false, false, false, false},
        {"False", "True", "False", "True", false, true, false, true, false},
        {"1", "0", "-1", "0", true, false, true, false, true},
    };
    for (const Case& c : cases) {
        store().write(keys::kEachDocument, QString::fromLatin1(c.o1));
        store().write(keys::kAllInOne, QString::fromLatin1(c.o2));
        store().write(keys::kToFolder, QString::fromLatin1(c.o3));
        store().write(keys::kBesideOriginal, QString::fromLatin1(c.o4));
        Session& m = start();
        EXPECT_EQ(m.output.selected(OutputOptions::EachDocument), c.each) << c.o1 << c.o2;
        EXPECT_EQ(m.output.selected(OutputOptions::AllInOne), c.all) << c.o1 << c.o2;
        EXPECT_EQ(m.output.selected(OutputOptions::ToFolder), c.folder) << c.o3 << c.o4;
        EXPECT_EQ(m.output.selected(OutputOptions::BesideOriginal), c.beside) << c.o3 << c.o4;
        EXPECT_EQ(m.output.folderBoxEnabled(), c.folderBox) << c.o3 << c.o4;
    }
    // Both stored true: selecting EachDocument stored AllInOne as False before it was read.
    store().write(keys::kEachDocument, QStringLiteral("True"));
    store().write(keys::kAllInOne, QStringLiteral("True"));
    start();
    EXPECT_EQ(stored(keys::kAllInOne), "False");
}

TEST_F(StartupTest, StoredSliderValuesAreRoundedAndShown) {
    store().write(keys::kSpeechRate, QStringLiteral("-3"));
    store().write(keys::kVolumeLevel, QStringLiteral("41.8"));
    Session& m = start();
    EXPECT_EQ(m.rate.value(), -3);
    EXPECT_EQ(m.rate.label(), "Speech Rate = -3");
    EXPECT_EQ(m.volume.value(), 42);
    EXPECT_EQ(stored(keys::kVolumeLevel), "42");
    store().write(keys::kVolumeLevel, QStringLiteral("500"));
    EXPECT_EQ(start().volume.value(), 100) << "kept within the slider's range";
}

TEST_F(StartupTest, ADamagedTruthValueIsReportedAndStartUpGoesOn) {
    store().write(keys::kEachDocument, QStringLiteral("maybe"));
    store().write(keys::kBesideOriginal, QStringLiteral("True"));
    store().write(keys::kToFolder, QStringLiteral("False"));
    Session& m = start();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(host.errors.size(), 1);
    const QString report = host.errors[0];
    EXPECT_TRUE(
        report.startsWith("Type mismatch\r\nin Pagevox2021/08/31.Form1.Form_Load at line 1"))
        << report.toStdString();
    EXPECT_TRUE(
        report.endsWith("\r\rPlease email screenshot of this message to "
                        "support@pagevoice.example.org"));
    // The damaged control keeps its design-time state; the later steps still ran.
    EXPECT_FALSE(m.output.selected(OutputOptions::EachDocument));
    EXPECT_TRUE(m.output.selected(OutputOptions::BesideOriginal));
    EXPECT_FALSE(m.output.folderBoxEnabled());
    EXPECT_EQ(stored(keys::kEachDocument), "maybe") << "the user's value is not overwritten";
}

TEST_F(StartupTest, ALaterStartLeavesTheSampleListAndDeletesAStrayWav) {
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
    qputenv("PATH", path);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].contains("\"djvutxt\""));
    EXPECT_TRUE(host.messages[0].contains("djvulibre-bin"));
    EXPECT_FALSE(host.messages[0].contains("\"lame\"")) << "MP3 is encoded in the program";
}

TEST_F(StartupTest, NoUsableSpeechEngineEndsStartUpAfterTheMessage) {
    qputenv("ESPEAK_DATA_PATH", makeFolder(QStringLiteral("no-voices")).toUtf8());
    Session& m = start();
    EXPECT_FALSE(loaded);
    EXPECT_EQ(host.messages, QStringList{"No voices found within the eSpeak NG speech engine."});
    EXPECT_EQ(m.volume.value(), 0) << "no later step ran";
    EXPECT_EQ(stored(keys::kVolumeLevel), "<none>");
}

}  // namespace
}  // namespace pv
