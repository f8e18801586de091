/*
 * Reads and writes remembered values through their declarations, keeping them either in a
 * QSettings INI file or, for the in-memory form, in a hash copied once from that file. Every read
 * goes through stored(), which takes the mutex and picks the file or the copy. A parser (truthOf,
 * numberOf or choiceOf) then yields nothing for text the declaration does not allow, so the
 * caller's default is used. When the store is opened, the file is checked first as a whole (file
 * form only) and then value by value, and DamagedMessage reports what was found. Writes go through
 * writeText, which saves to disk at once and throws AppError on failure.
 */
#include "core/settings_store.h"

#include <QFile>
#include <QSettings>

#include "core/app_error.h"
#include "core/settings_keys.h"
#include "core/value_text.h"

namespace pv {

namespace {

// Every key lives in the one section, so "Volume Level" is looked up as "Pagevoice/Volume Level".
QString fullKey(const char* key) {
    return QString::fromLatin1(keys::kSection) + u'/' + QString::fromLatin1(key);
}

// The stored text; nothing when the value is no text (a "@ByteArray(…)" or "@Variant(…)").
std::optional<QString> textOf(const QVariant& value) {
    // A hand-edited value with a bare comma comes back as a list; keep its text.
    if (value.typeId() == QMetaType::QStringList) {
        // For example, a stored "20, 30" comes back as a list and is joined into "20, 30" again.
        // numberOf then refuses it, so it is listed as a bad value rather than as "not text".
        return value.toStringList().join(QStringLiteral(", "));
    }
    // Any other type gives nothing, including the invalid QVariant of a missing key, so a missing
    // value reads as its default.
    if (value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return value.toString();
}

std::optional<bool> truthOf(const QVariant& value) {
    const std::optional<QString> text = textOf(value);
    return text ? Truth(*text) : std::nullopt;
}

std::optional<int> numberOf(const QVariant& value, const NumberSetting& setting) {
    const std::optional<QString> text = textOf(value);
    const std::optional<int> number = text ? WholeNumber(*text) : std::nullopt;
    // A number outside the declared range counts as unreadable. For Volume Level (0 to 100), "150"
    // parses to 150 but fails allows(), so the reader gets 20; "2.5" rounds to 2 and passes.
    return number && setting.allows(*number) ? number : std::nullopt;
}

std::optional<int> choiceOf(const QVariant& value, const ChoiceSetting& setting) {
    const std::optional<QString> text = textOf(value);
    // The loop condition also tests `text`, so a value that is not text ends the loop at once. The
    // stored text is trimmed and compared without regard to case, so " Never " gives position 1.
    for (int i = 0; text && i < setting.count; ++i) {
        if (text->trimmed().compare(QLatin1String(setting.values[i]), Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return std::nullopt;
}

// "\"Volume Level\" (loud)": a damaged value as the message names it.
QString damagedText(const char* key, const QVariant& value) {
    // A longer text is cut to 40 characters plus an ellipsis, so one bad value cannot swamp the
    // message.
    constexpr int kShown = 40;
    const std::optional<QString> text = textOf(value);
    const QString shown = !text                   ? QStringLiteral("not text")
                          : text->size() > kShown ? text->left(kShown) + QChar(0x2026)
                                                  : *text;
    return QStringLiteral("\"%1\" (%2)").arg(QString::fromLatin1(key), shown);
}

}  // namespace

SettingsStore::SettingsStore() : SettingsStore(UserFile()) {}

// The QSettings here is temporary; only its path for the user scope is taken.
QString SettingsStore::UserFile() {
    // Only the name: the file is not read here.
    return QSettings(QSettings::IniFormat, QSettings::UserScope,
                     QString::fromLatin1(keys::kApplication))
        .fileName();
}

SettingsStore::SettingsStore(const QString& iniFile)
    : settings_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)), file_(iniFile) {
    // The whole-file check runs first, so the value check then reads the fresh, empty file and
    // damaged_ alone carries the message.
    setAsideIfDamaged();
    noteDamagedValues();
}

// settings_ stays null, which is what stored() and writeText test when choosing copy_.
SettingsStore::SettingsStore(const QString& iniFile, InMemory) : file_(iniFile) {
    const QSettings original(iniFile, QSettings::IniFormat);
    const QStringList stored = original.allKeys();
    // A damaged file leaves copy_ empty, so every read gives its default and the file itself is
    // left as it is.
    damaged_ = original.status() == QSettings::FormatError;
    if (!damaged_) {
        for (const QString& key : stored) {
            copy_.insert(key, original.value(key));
        }
    }
    noteDamagedValues();
}

SettingsStore::~SettingsStore() = default;

void SettingsStore::setAsideIfDamaged() {
    settings_->allKeys();  // the file is parsed, and its status known, at the first read
    if (settings_->status() != QSettings::FormatError) {
        return;
    }
    // A file that is no settings file at all refuses every write; it is kept aside for the user
    // and a fresh one starts from the defaults.
    settings_.reset();
    // Any earlier .damaged copy is replaced by this one.
    damagedCopy_ = file_ + QStringLiteral(".damaged");
    QFile::remove(damagedCopy_);
    // When the rename fails, the damaged file is deleted instead, and damagedCopy_ is cleared so
    // that the message names no copy.
    if (!QFile::rename(file_, damagedCopy_)) {
        QFile::remove(file_);
        damagedCopy_.clear();
    }
    settings_ = std::make_unique<QSettings>(file_, QSettings::IniFormat);
    damaged_ = true;
}

void SettingsStore::noteDamagedValues() {
    // Only values that are stored and fail their parser are listed; a missing key is not counted
    // as damage.
    for (const NumberSetting& setting : keys::kNumbers) {
        const QVariant value = stored(setting.key);
        if (value.isValid() && !numberOf(value, setting)) {
            damagedValues_.append(damagedText(setting.key, value));
        }
    }
    for (const TruthSetting& setting : keys::kTruths) {
        const QVariant value = stored(setting.key);
        if (value.isValid() && !truthOf(value)) {
            damagedValues_.append(damagedText(setting.key, value));
        }
    }
    for (const ChoiceSetting& setting : keys::kChoices) {
        const QVariant value = stored(setting.key);
        if (value.isValid() && !choiceOf(value, setting)) {
            damagedValues_.append(damagedText(setting.key, value));
        }
    }
    for (const SettingPair& pair : keys::kPairs) {
        // The comparison is with false rather than a negation, so a missing or unreadable half
        // (nothing) does not count. Only a pair whose halves are both stored and both false is
        // reported.
        if (truthOf(stored(pair.first.key)) == false && truthOf(stored(pair.second.key)) == false) {
            damagedValues_.append(QStringLiteral("\"%1\" and \"%2\" (neither is selected)")
                                      .arg(QString::fromLatin1(pair.first.key),
                                           QString::fromLatin1(pair.second.key)));
        }
    }
}

QString SettingsStore::DamagedMessage() const {
    // A damaged file takes precedence over the list of bad values.
    if (damaged_) {
        QString text = QStringLiteral(
                           "The settings file %1 was damaged, so every setting starts from "
                           "its default.")
                           .arg(file_);
        if (!damagedCopy_.isEmpty()) {
            text += QStringLiteral(" The damaged file was kept as %1.").arg(damagedCopy_);
        }
        return text;
    }
    if (damagedValues_.isEmpty()) {
        return QString();
    }
    return QStringLiteral(
               "The settings file %1 holds values that cannot be used, so these settings start "
               "from their defaults: %2.")
        .arg(file_, damagedValues_.join(QStringLiteral(", ")));
}

QVariant SettingsStore::stored(const char* key) const {
    const QMutexLocker lock(&mutex_);
    // The mutex is needed because two threads share the store. A null settings_ means the copy
    // held in memory.
    return settings_ ? settings_->value(fullKey(key)) : copy_.value(fullKey(key));
}

bool SettingsStore::read(const TruthSetting& setting) const {
    // For example, a stored "yes" parses to nothing and gives the declared default.
    return truthOf(stored(setting.key)).value_or(setting.fallback);
}

int SettingsStore::read(const NumberSetting& setting) const {
    return numberOf(stored(setting.key), setting).value_or(setting.fallback);
}

QString SettingsStore::read(const TextSetting& setting) const {
    return read(setting, QString::fromUtf8(setting.fallback));
}

QString SettingsStore::read(const TextSetting& setting, const QString& fallback) const {
    return textOf(stored(setting.key)).value_or(fallback);
}

int SettingsStore::read(const SettingPair& pair) const {
    // The first wins when both are selected (choosing it stores the second as not), and when
    // neither is; the second only when it alone is.
    const bool first = read(pair.first);
    const bool second = read(pair.second);
    // Both True gives 0, both False gives 0, and only first False with second True gives 1. A
    // missing half reads as its own default first.
    return !first && second ? 1 : 0;
}

int SettingsStore::read(const ChoiceSetting& setting) const {
    return choiceOf(stored(setting.key), setting).value_or(setting.fallback);
}

void SettingsStore::writeText(const char* key, const QString& text) {
    const QMutexLocker lock(&mutex_);
    if (!settings_) {
        // In memory, only the copy changes; nothing is written to disk.
        copy_.insert(fullKey(key), text);
        return;
    }
    settings_->setValue(fullKey(key), text);
    // Syncing after each write makes a refused write, such as one to a read-only file, show in
    // status() here rather than later.
    settings_->sync();
    if (settings_->status() != QSettings::NoError) {
        throw AppError(QStringLiteral("Cannot save the setting \"%1\" in %2")
                           .arg(QString::fromLatin1(key), file_));
    }
}

void SettingsStore::write(const TruthSetting& setting, bool value) {
    // "True" or "False": forms that Truth reads back.
    writeText(setting.key, TruthText(value));
}

void SettingsStore::write(const NumberSetting& setting, int value) {
    writeText(setting.key, NumberText(value));
}

void SettingsStore::write(const TextSetting& setting, const QString& text) {
    writeText(setting.key, text);
}

void SettingsStore::write(const ChoiceSetting& setting, int value) {
    // A position outside the list writes the default choice's text; for example, 5 for Read
    // Scanned Pages writes "pages without text".
    writeText(setting.key, QString::fromLatin1(
                               setting.values[setting.allows(value) ? value : setting.fallback]));
}

QString SettingsStore::fileName() const {
    return file_;
}

}  // namespace pv
