#include "base/settings_store.h"

#include <QSettings>
#include <QStringList>

#include "base/app_error.h"
#include "base/settings_keys.h"
#include "base/value_text.h"

namespace pv {

namespace {
QString fullKey(const char* key) {
    return QString::fromLatin1(keys::kSection) + u'/' + QString::fromLatin1(key);
}
}  // namespace

SettingsStore::SettingsStore()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QString::fromLatin1(keys::kApplication))) {}

SettingsStore::SettingsStore(const QString& iniFile)
    : settings_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::read(const char* key, const QString& defaultText) const {
    const QVariant value = settings_->value(fullKey(key));
    if (!value.isValid()) {
        return defaultText;
    }
    // A hand-edited value with a bare comma comes back as a list; keep its text.
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList().join(QStringLiteral(", "));
    }
    return value.toString();
}

QString SettingsStore::read(const char* key, int defaultNumber) const {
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
    return LeadingWholeNumber(read(key, defaultNumber));
}

bool SettingsStore::readTruth(const char* key, bool defaultTruth) const {
    return ParseTruth(read(key, defaultTruth));
}

QString SettingsStore::fileName() const {
    return settings_->fileName();
}

}  // namespace pv
