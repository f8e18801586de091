/*
 * Checks SettingsStore against ini files in a scratch folder: declared defaults for missing keys,
 * exact round-tripping of written text, and how stored values that cannot be used read as the
 * key's default while being gathered into one DamagedMessage that names each key and the file.
 * Most cases get a file of their own from writeSection, and many read it twice, through a store on
 * disk and through an InMemory copy, which must agree. The InMemory form never writes the file and
 * never sets a damaged one aside; a store whose file can't be written throws AppError but keeps
 * the value in use.
 */
#include "core/settings_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSettings>
#include <functional>

#include "core/app_error.h"
#include "core/settings_keys.h"
#include "support/scratch.h"

namespace pv {
namespace {

class SettingsStoreTest : public test::ScratchTest {
  protected:
    // A settings file of these lines under [Pagevoice], as a hand edit leaves it. Each is a new
    // file: within a process, files are cached by name, and a rewrite of the same size within
    // the same instant would not be read again.
    QString writeSection(const QByteArray& lines) {
        // The counter gives case-1.ini, case-2.ini and so on, each starting with the section
        // header so the given lines land under it.
        return writeFile(QStringLiteral("config/case-%1.ini").arg(++files_),
                         "[Pagevoice]\n" + lines);
    }

  private:
    int files_ = 0;
};

// store() and iniFile() come from ScratchTest and point at the user's store in the scratch config
// folder.
TEST_F(SettingsStoreTest, MissingKeysGiveTheDeclaredDefaults) {
    EXPECT_EQ(store().read(keys::kVolumeLevel), 20);
    EXPECT_EQ(store().read(keys::kVolumeLevelSetBack), 100);
    EXPECT_EQ(store().read(keys::kSpeechRate), 0);
    EXPECT_TRUE(store().read(keys::kEachDocument));
    EXPECT_FALSE(store().read(keys::kAllInOne));
    EXPECT_EQ(store().read(keys::kOutputMode), 0);
    EXPECT_EQ(store().read(keys::kExtension), "djvu");
    // This key's default is the text "False", not a bool.
    EXPECT_EQ(store().read(keys::kSnapshotWhenLoading), "False");
    EXPECT_EQ(store().read(keys::kToolStallLimit), 180);
    EXPECT_EQ(store().read(keys::kReadScannedPages), keys::kScanPagesWithoutText);
    EXPECT_EQ(store().DamagedMessage(), QString());
    EXPECT_FALSE(QFile::exists(iniFile())) << "reading never creates the store";
}

TEST_F(SettingsStoreTest, WritesTextThatReadsBackCharacterForCharacter) {
    store().write(keys::kVolumeLevel, 35);
    store().write(keys::kToFolder, false);
    store().write(keys::kOutputFolder, QStringLiteral("/home/me/My Books, vol. 2/"));
    // A two-byte letter, a control character and a bar must all come back unchanged.
    store().write(keys::kSnapshot, QString::fromUtf8("caf\xc3\xa9 \x01 |"));
    store().write(keys::kReadScannedPages, keys::kScanNever);
    // stored() reads the raw text: numbers as digits, enum choices by name, bools as
    // "True"/"False".
    EXPECT_EQ(stored(keys::kVolumeLevel), "35");
    EXPECT_EQ(stored(keys::kReadScannedPages), "never");
    EXPECT_EQ(stored(keys::kToFolder), "False");

    // A new store on the same file proves the values came from disk, not from the first store's
    // memory.
    SettingsStore again(iniFile());
    EXPECT_EQ(again.read(keys::kVolumeLevel), 35);
    EXPECT_FALSE(again.read(keys::kToFolder));
    EXPECT_EQ(again.read(keys::kOutputFolder), "/home/me/My Books, vol. 2/");
    EXPECT_EQ(again.read(keys::kSnapshot), QString::fromUtf8("caf\xc3\xa9 \x01 |"));
    EXPECT_EQ(again.read(keys::kReadScannedPages), keys::kScanNever);
}

TEST_F(SettingsStoreTest, TheUsersStoreIsBrindlewoodIniInTheConfigFolder) {
    SettingsStore user;
    user.write(keys::kSpeechRate, -3);
    EXPECT_EQ(user.fileName(), path(QStringLiteral("config/Brindlewood.ini")));
    // Raw QSettings finds the key with its space, under the section, holding the number as text.
    QSettings raw(user.fileName(), QSettings::IniFormat);
    EXPECT_EQ(raw.value(QStringLiteral("Pagevoice/Speech Rate")).toString(), "-3");
}

// Every stored text a hand edit, an old version or a damaged disk can leave, read through the
// declaration: a value it allows, or its default and one message that names the key.
TEST_F(SettingsStoreTest, ValuesThatCannotBeUsedReadAsTheDefaultAndAreNamed) {
    using Read = std::function<int(const SettingsStore&)>;
    const Read volume = [](const SettingsStore& s) { return s.read(keys::kVolumeLevel); };
    const Read setBack = [](const SettingsStore& s) { return s.read(keys::kVolumeLevelSetBack); };
    const Read rate = [](const SettingsStore& s) { return s.read(keys::kSpeechRate); };
    const Read period = [](const SettingsStore& s) { return s.read(keys::kPeriod); };
    const Read stall = [](const SettingsStore& s) { return s.read(keys::kToolStallLimit); };
    // Bool reads are cast to int so a single table can hold every kind of key.
    const Read each = [](const SettingsStore& s) { return int(s.read(keys::kEachDocument)); };
    const Read contents = [](const SettingsStore& s) { return int(s.read(keys::kSkipContents)); };
    const Read scans = [](const SettingsStore& s) { return s.read(keys::kReadScannedPages); };
    // Worked cases: 41.8 rounds to 42 and a quoted " 55 " is trimmed, but -5, 101, 1e308, a
    // 20-digit number, 12abc, an empty value, a byte array and 1,2 all read as 20 and are named.
    // Speech Rate takes -10 but not -11, and Option1 takes -1 as true and fAlSe in any case.
    // Reading setBack also names Volume Level, because the message belongs to the whole store, not
    // to the key that was read.
    const struct {
        QByteArray line;
        Read read;
        int value;
        const char* named;  // the key the message names; nullptr when the value is sound
    } cases[] = {
        {"Volume%20Level=0", volume, 0, nullptr},
        {"Volume%20Level=41.8", volume, 42, nullptr},
        {"Volume%20Level=\" 55 \"", volume, 55, nullptr},
        {"Volume%20Level=100", volume, 100, nullptr},
        {"Volume%20Level=loud", volume, 20, "Volume Level"},
        {"Volume%20Level=loud", setBack, 100, "Volume Level"},
        {"Volume%20Level=-5", volume, 20, "Volume Level"},
        {"Volume%20Level=101", volume, 20, "Volume Level"},
        {"Volume%20Level=1e308", volume, 20, "Volume Level"},
        {"Volume%20Level=99999999999999999999", volume, 20, "Volume Level"},
        {"Volume%20Level=12abc", volume, 20, "Volume Level"},
        {"Volume%20Level=", volume, 20, "Volume Level"},
        {"Volume%20Level=@ByteArray(\\0\\x1)", volume, 20, "Volume Level"},
        {"Volume%20Level=1,2", volume, 20, "Volume Level"},
        {"Speech%20Rate=-10", rate, -10, nullptr},
        {"Speech%20Rate=-11", rate, 0, "Speech Rate"},
        {"Period=3", period, 3, nullptr},
        {"Period=100000000", period, 0, "Period"},
        {"Tool%20Stall%20Seconds=2", stall, 180, "Tool Stall Seconds"},
        {"Option1=0", each, 0, nullptr},
        {"Option1=-1", each, 1, nullptr},
        {"Option1=fAlSe", each, 0, nullptr},
        {"Option1=maybe", each, 1, "Option1"},
        {"Skip%20Contents%20Pages=yes", contents, 0, "Skip Contents Pages"},
        {"Read%20Scanned%20Pages=never", scans, keys::kScanNever, nullptr},
        {"Read%20Scanned%20Pages=\" Never \"", scans, keys::kScanNever, nullptr},
        {"Read%20Scanned%20Pages=pages without text", scans, keys::kScanPagesWithoutText, nullptr},
        {"Read%20Scanned%20Pages=always", scans, keys::kScanPagesWithoutText, "Read Scanned Pages"},
        {"Read%20Scanned%20Pages=1", scans, keys::kScanPagesWithoutText, "Read Scanned Pages"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // Each case gets a file of its own so no cached copy of an earlier case is read.
        const QString file = writeSection(c.line + '\n');
        const SettingsStore onDisk(file);
        // The InMemory copy must reach the same value and the same message as the store on disk.
        const SettingsStore inMemory(file, SettingsStore::InMemory{});
        for (const SettingsStore* s : {&onDisk, &inMemory}) {
            EXPECT_EQ(c.read(*s), c.value);
            const QString message = s->DamagedMessage();
            if (c.named == nullptr) {
                EXPECT_EQ(message, QString());
            } else {
                // The key appears inside double quotes, and the file's path appears in the message
                // too.
                EXPECT_TRUE(message.contains(u'"' + QString::fromLatin1(c.named) + u'"'))
                    << message.toStdString();
                EXPECT_TRUE(message.contains(file)) << message.toStdString();
            }
        }
    }
}

// Option1/Option2 back kOutputMode and Option3/Option4 back kSavePlace; chosen 0 is the first.
// Both True picks the first, and a missing first beside a True second also reads 0 unnamed, but
// both False, both 0 or an unreadable half read 0 and are named.
TEST_F(SettingsStoreTest, APairWithNeitherSelectedReadsAsItsFirst) {
    const struct {
        const char *first, *second;
        int chosen;
        bool named;
    } cases[] = {
        {"True", "False", 0, false}, {"False", "True", 1, false}, {"True", "True", 0, false},
        {nullptr, "True", 0, false}, {"False", "False", 0, true}, {"0", "0", 0, true},
        {"maybe", "True", 0, true},  {"False", "maybe", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first ? c.first : "-") + "/" + c.second);
        QByteArray lines;
        if (c.first != nullptr) {
            // The same values go to both pairs, so one case checks both pair keys.
            lines += QByteArray("Option1=") + c.first + "\nOption3=" + c.first + '\n';
        }
        lines += QByteArray("Option2=") + c.second + "\nOption4=" + c.second + '\n';
        const SettingsStore s(writeSection(lines));
        EXPECT_EQ(s.read(keys::kOutputMode), c.chosen);
        EXPECT_EQ(s.read(keys::kSavePlace), c.chosen);
        // A message appears exactly when the case expects the pair to be named.
        EXPECT_EQ(s.DamagedMessage().isEmpty(), !c.named) << s.DamagedMessage().toStdString();
    }
}

TEST_F(SettingsStoreTest, SeveralDamagedValuesMakeOneMessage) {
    const QString file =
        writeSection("Volume%20Level=loud\nPeriod=9\nOption1=False\nOption2=False\nComma=2\n");
    const SettingsStore s(file);
    // The keys appear in file order, each with its raw value in parentheses, and a pair is named
    // together with "(neither is selected)".
    EXPECT_EQ(s.DamagedMessage(),
              "The settings file " + file +
                  " holds values that cannot be used, so these settings start from their "
                  "defaults: \"Volume Level\" (loud), \"Period\" (9), \"Option1\" and \"Option2\" "
                  "(neither is selected).");
    // Comma=2 is usable, so it keeps its value and is left out of the message.
    EXPECT_EQ(s.read(keys::kComma), 2) << "the sound values are kept";
}

TEST_F(SettingsStoreTest, ADamagedFileGivesDefaults) {
    // The length is given so the leading NUL byte is kept rather than ending the literal.
    writeFile(QStringLiteral("config/Brindlewood.ini"), QByteArray("\x00\xff[[[garbage\n=\n", 16));
    EXPECT_EQ(store().read(keys::kVolumeLevel), 20);
    EXPECT_TRUE(store().DamagedMessage().contains("was damaged, so every setting starts"));
    // The unreadable file is renamed aside before defaults are used.
    EXPECT_TRUE(QFile::exists(iniFile() + ".damaged")) << "kept aside for the user";
}

TEST_F(SettingsStoreTest, ACopyInMemoryNeverTouchesTheFile) {
    writeFile(QStringLiteral("config/Brindlewood.ini"),
              "[Pagevoice]\nVolume%20Level=55\nOption1=False\nOption2=True\n");
    const QByteArray before = readFile(QStringLiteral("config/Brindlewood.ini"));
    SettingsStore copy(iniFile(), SettingsStore::InMemory{});
    EXPECT_EQ(copy.read(keys::kVolumeLevel), 55);
    // Option2=True selects the second of the pair, so the mode reads 1.
    EXPECT_EQ(copy.read(keys::kOutputMode), 1);
    copy.write(keys::kVolumeLevel, 70);
    copy.write(keys::kOutputFolder, QStringLiteral("/elsewhere/"));
    EXPECT_EQ(copy.read(keys::kVolumeLevel), 70);
    EXPECT_EQ(copy.read(keys::kOutputFolder), "/elsewhere/");
    // Writes to the in-memory copy change what it reads but leave the file byte for byte the same.
    EXPECT_EQ(readFile(QStringLiteral("config/Brindlewood.ini")), before);

    const QByteArray noise("\x00\xff[[[garbage\n=\n", 16);
    const QString noisy = writeFile(QStringLiteral("config/noise.ini"), noise);
    const SettingsStore damaged(noisy, SettingsStore::InMemory{});
    EXPECT_EQ(damaged.read(keys::kVolumeLevel), 20);
    EXPECT_EQ(damaged.DamagedMessage(), "The settings file " + noisy +
                                            " was damaged, so every setting starts from its "
                                            "default.");
    // A damaged file read in memory is reported but neither changed nor set aside.
    EXPECT_EQ(readFile(QStringLiteral("config/noise.ini")), noise) << "not set aside";
    EXPECT_FALSE(QFile::exists(noisy + ".damaged"));

    // The file doesn't exist, and writing in memory still doesn't create it.
    SettingsStore none(path(QStringLiteral("config/none.ini")), SettingsStore::InMemory{});
    none.write(keys::kSpeechRate, 4);
    EXPECT_EQ(none.read(keys::kSpeechRate), 4);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("config/none.ini"))));
}

TEST_F(SettingsStoreTest, AStoreThatCannotBeWrittenRaisesAnError) {
    // A folder where the file should be refuses every write, even root's.
    makeFolder(QStringLiteral("config/Brindlewood.ini"));
    SettingsStore blocked(iniFile());
    EXPECT_THROW(blocked.write(keys::kVolumeLevel, 40), AppError);
    // After the failed write, reads still give the new value.
    EXPECT_EQ(blocked.read(keys::kVolumeLevel), 40) << "the value in use is kept";
}

TEST_F(SettingsStoreTest, AnUnwritableStoreRaisesAnErrorAndLeavesTheFileAlone) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes any file; the refusal cannot be shown";
    }
    store().write(keys::kVolumeLevel, 30);
    const QByteArray before = readFile(iniFile());
    ::chmod(iniFile().toUtf8().constData(), 0444);
    ::chmod(path(QStringLiteral("config")).toUtf8().constData(), 0555);
    SettingsStore locked(iniFile());
    EXPECT_THROW(locked.write(keys::kVolumeLevel, 40), AppError);
    // The failed write left the earlier contents exactly as they were.
    EXPECT_EQ(readFile(iniFile()), before);
}

}  // namespace
}  // namespace pv
