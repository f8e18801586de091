/*
 * Tests the settings store against an INI file in the scratch folder: a missing key gives the
 * caller's default as text, written values read back exactly through a second store on the same
 * file, numbers are read by their leading whole part, bad truth text throws, a damaged file reads
 * as defaults and a store that cannot be written throws on write. Most tests use the fixture's
 * store() and iniFile(); fresh SettingsStore objects on the same file show what actually reached
 * the disk.
 */
#include "base/settings_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSettings>

#include "base/app_error.h"
#include "base/settings_keys.h"
#include "support/scratch.h"

namespace pv {
namespace {

class SettingsStoreTest : public test::ScratchTest {};

TEST_F(SettingsStoreTest, MissingKeysGiveTheReadersDefaultInItsTextForm) {
    // Defaults come back in the stored text form, truth values as True and False and integers as
    // decimal digits.
    EXPECT_EQ(store().read(keys::kVolumeLevel, 20), "20");
    EXPECT_EQ(store().read(keys::kEachDocument, true), "True");
    EXPECT_EQ(store().read(keys::kAllInOne, false), "False");
    EXPECT_EQ(store().read(keys::kExtension, "djvu"), "djvu");
    EXPECT_EQ(store().readWholeNumber(keys::kSpeechRate, 0), 0);
    EXPECT_FALSE(QFile::exists(iniFile())) << "reading never creates the store";
}

TEST_F(SettingsStoreTest, WritesTextThatReadsBackCharacterForCharacter) {
    store().write(keys::kVolumeLevel, 35);
    store().writeTruth(keys::kToFolder, false);
    // Spaces, commas, a control character and a bar are what this round trip checks; they must
    // come back unchanged through a fresh store on the same file.
    store().write(keys::kOutputFolder, QStringLiteral("/home/me/My Books, vol. 2/"));
    store().write(keys::kSnapshot, QString::fromUtf8("caf\xc3\xa9 \x01 |"));

    SettingsStore again(iniFile());
    EXPECT_EQ(again.read(keys::kVolumeLevel, 20), "35");
    EXPECT_EQ(again.read(keys::kToFolder, true), "False");
    EXPECT_EQ(again.read(keys::kOutputFolder, ""), "/home/me/My Books, vol. 2/");
    EXPECT_EQ(again.read(keys::kSnapshot, ""), QString::fromUtf8("caf\xc3\xa9 \x01 |"));
}

TEST_F(SettingsStoreTest, TheUsersStoreIsBrindlewoodIniInTheConfigFolder) {
    SettingsStore user;
    // The default-constructed store finds its file under the config folder, and a raw QSettings
    // reader sees the number as plain text under the store's group.
    user.write(keys::kSpeechRate, -3);
    EXPECT_EQ(user.fileName(), path(QStringLiteral("config/Brindlewood.ini")));
    QSettings raw(user.fileName(), QSettings::IniFormat);
    EXPECT_EQ(raw.value(QStringLiteral("Pagevoice/Speech Rate")).toString(), "-3");
}

TEST_F(SettingsStoreTest, StoredNumbersAreReadAsLeadingWholeNumbersOrTheDefault) {
    EXPECT_EQ(store().readWholeNumber(keys::kSpeechRate, -7), -7) << "nothing stored";
    // " 4.2 words" reads as 4: the leading space is skipped, the fraction rounded away and the
    // trailing words ignored.
    store().write(keys::kSpeechRate, QStringLiteral(" 4.2 words"));
    EXPECT_EQ(store().readWholeNumber(keys::kSpeechRate, 0), 4);
}

TEST_F(SettingsStoreTest, DamagedTruthValuesAreErrorsForTheReader) {
    store().write(keys::kEachDocument, QStringLiteral("maybe"));
    // Truth values have no fallback: text that is neither a truth word nor a number throws instead
    // of giving the default.
    EXPECT_THROW(store().readTruth(keys::kEachDocument, true), AppError);
}

TEST_F(SettingsStoreTest, ADamagedFileGivesDefaults) {
    // Bytes that do not parse as INI leave the store readable, and the key falls back to its
    // default.
    writeFile(QStringLiteral("config/Brindlewood.ini"), QByteArray("\x00\xff[[[garbage\n=\n", 16));
    EXPECT_EQ(store().read(keys::kVolumeLevel, 20), "20");
}

TEST_F(SettingsStoreTest, AStoreThatCannotBeWrittenRaisesAnError) {
    // A folder where the file should be refuses every write, even root's.
    makeFolder(QStringLiteral("config/Brindlewood.ini"));
    // With a folder where the file should be, the write throws, yet the store still answers with
    // 40, the value it was given.
    SettingsStore blocked(iniFile());
    EXPECT_THROW(blocked.write(keys::kVolumeLevel, 40), AppError);
    EXPECT_EQ(blocked.read(keys::kVolumeLevel, 20), "40") << "the value in use is kept";
}

TEST_F(SettingsStoreTest, AnUnwritableStoreRaisesAnErrorAndLeavesTheFileAlone) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes any file; the refusal cannot be shown";
    }
    store().write(keys::kVolumeLevel, 30);
    const QByteArray before = readFile(iniFile());
    ::chmod(iniFile().toUtf8().constData(), 0444);
    ::chmod(path(QStringLiteral("config")).toUtf8().constData(), 0555);
    // The file is read-only and its folder not writable, so the failed write must leave the file's
    // bytes exactly as they were.
    SettingsStore locked(iniFile());
    EXPECT_THROW(locked.write(keys::kVolumeLevel, 40), AppError);
    EXPECT_EQ(readFile(iniFile()), before);
}

}  // namespace
}  // namespace pv
