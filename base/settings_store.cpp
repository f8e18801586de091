/*
 * Keeps every setting as text in one section of a QSettings INI file, and converts numbers and
 * truths through the value_text functions. On opening, a file QSettings cannot parse is renamed
 * aside, or deleted when the rename fails, and a fresh empty store takes its place; DamagedMessage
 * reports this on request. Each write syncs to disk at once and throws AppError if the store then
 * reports an error, so a failed save surfaces at the write that caused it.
 */
#include "base/settings_store.h"

#include <QFile>
#include <QSettings>
#include <QStringList>

#include "base/app_error.h"
#include "base/settings_keys.h"
#include "base/value_text.h"

namespace pv {

namespace {
// For example, "Volume Level" becomes "Pagevoice/Volume Level", which QSettings reads as that key
// inside that group.
QString fullKey(const char* key) {
    return QString::fromLatin1(keys::kSection) + u'/' + QString::fromLatin1(key);
}
}  // namespace

SettingsStore::SettingsStore() : SettingsStore(UserFile()) {}

QString SettingsStore::UserFile() {
    // Only the name: the file is not read here.
    return QSettings(QSettings::IniFormat, QSettings::UserScope,
                     QString::fromLatin1(keys::kApplication))
        .fileName();
}

SettingsStore::SettingsStore(const QString& iniFile)
    : settings_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {
    setAsideIfDamaged();
}

SettingsStore::SettingsStore(const QString& iniFile, const QString& original)
    : SettingsStore(iniFile) {
    original_ = original;
}

void SettingsStore::setAsideIfDamaged() {
    // Only after a read has parsed the file does status() reflect a format error.
    settings_->allKeys();  // the file is parsed, and its status known, at the first read
    if (settings_->status() != QSettings::FormatError) {
        return;
    }
    // A file that is no settings file at all refuses every write; it is kept aside for the user
    // and a fresh one starts from the defaults.
    const QString file = settings_->fileName();
    settings_.reset();
    damagedCopy_ = file + QStringLiteral(".damaged");
    // QFile::rename does not overwrite an existing target, so an earlier ".damaged" copy is
    // removed first.
    QFile::remove(damagedCopy_);
    // When the file cannot be moved aside it is deleted and the copy's name cleared, so the
    // message never names a copy that does not exist.
    if (!QFile::rename(file, damagedCopy_)) {
        QFile::remove(file);
        damagedCopy_.clear();
    }
    settings_ = std::make_unique<QSettings>(file, QSettings::IniFormat);
    // The flag is set whether or not a copy was kept; the fresh store starts empty, so every read
    // falls back to its default.
    damaged_ = true;
}

QString SettingsStore::DamagedMessage() const {
    if (!damaged_) {
        return QString();
    }
    // A working copy names the original store and leaves out the ".damaged" sentence, since that
    // copy belongs to the working file.
    QString text = QStringLiteral(
                       "The settings file %1 was damaged, so every setting starts from "
                       "its default.")
                       .arg(original_.isEmpty() ? settings_->fileName() : original_);
    if (original_.isEmpty() && !damagedCopy_.isEmpty()) {
        text += QStringLiteral(" The damaged file was kept as %1.").arg(damagedCopy_);
    }
    return text;
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::read(const char* key, const QString& defaultText) const {
    const QVariant value = settings_->value(fullKey(key));
    if (!value.isValid()) {
        return defaultText;
    }
    // A hand-edited value with a bare comma comes back as a list; keep its text.
    if (value.typeId() == QMetaType::QStringList) {
        // Unquoted "a,b" in the file comes back as the list [a, b], and is returned as "a, b".
        return value.toStringList().join(QStringLiteral(", "));
    }
    return value.toString();
}

QString SettingsStore::read(const char* key, int defaultNumber) const {
    // The default is turned into its stored text, so the typed readers parse a default exactly as
    // they parse a stored value (7 becomes "7").
    return read(key, NumberText(defaultNumber));
}

QString SettingsStore::read(const char* key, bool defaultTruth) const {
    return read(key, TruthText(defaultTruth));
}

QString SettingsStore::read(const char* key, const char* defaultText) const {
    return read(key, QString::fromUtf8(defaultText));
}

void SettingsStore::write(const char* key, const QString& text) {
    settings_->setValue(fullKey(key), text);
    settings_->sync();
    // The status is checked only after sync, because the disk write happens there.
    if (settings_->status() != QSettings::NoError) {
        throw AppError(QStringLiteral("Cannot save the setting \"%1\" in %2")
                           .arg(QString::fromLatin1(key), settings_->fileName()));
    }
}

void SettingsStore::write(const char* key, int number) {
    write(key, NumberText(number));
}

void SettingsStore::writeTruth(const char* key, bool value) {
    write(key, TruthText(value));
}

int SettingsStore::readWholeNumber(const char* key, int defaultNumber) const {
    // For example, "12.7 dB" gives 13, and a missing key gives the default.
    return LeadingWholeNumber(read(key, defaultNumber));
}

bool SettingsStore::readTruth(const char* key, bool defaultTruth) const {
    // Stored text such as "maybe" makes ParseTruth throw AppError.
    return ParseTruth(read(key, defaultTruth));
}

QString SettingsStore::fileName() const {
    return settings_->fileName();
}

}  // namespace pv
