#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "core/setting.h"

class QSettings;

namespace pv {

// The per-user store of remembered values, each read and written through its declaration in
// settings_keys.h. Writes go to disk at once so that nothing waits for a save at the end.
class SettingsStore {
  public:
    // The user's store: <config folder>/Brindlewood.ini.
    SettingsStore();
    // A store kept in the given file (tests, and anyone who wants a separate profile).
    explicit SettingsStore(const QString& iniFile);
    // A working copy of the store in `iniFile`, held in memory: read once, written here alone.
    // Nothing on disk is made or changed, not even when the file is damaged.
    struct InMemory {};
    SettingsStore(const QString& iniFile, InMemory);
    ~SettingsStore();

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The stored value, or the declared default when none is stored or the stored text is no
    // value the declaration allows.
    bool read(const TruthSetting& setting) const;
    int read(const NumberSetting& setting) const;
    QString read(const TextSetting& setting) const;
    // For a default that is known only at run time (the desktop folder).
    QString read(const TextSetting& setting, const QString& fallback) const;
    // Which of the pair is selected: 0 the first, 1 the second.
    int read(const SettingPair& pair) const;
    int read(const ChoiceSetting& setting) const;

    // Throws AppError when the store refuses the write.
    void write(const TruthSetting& setting, bool value);
    void write(const NumberSetting& setting, int value);
    void write(const TextSetting& setting, const QString& text);
    void write(const ChoiceSetting& setting, int value);

    // The file read, or written.
    QString fileName() const;
    // Where the user's store lives, without opening it.
    static QString UserFile();
    // One message for a settings file that was damaged when opened, or held values that could not
    // be used; "" when it was sound.
    QString DamagedMessage() const;

  private:
    QVariant stored(const char* key) const;
    void writeText(const char* key, const QString& text);
    void setAsideIfDamaged();
    void noteDamagedValues();

    std::unique_ptr<QSettings> settings_;  // none for a copy in memory
    QHash<QString, QVariant> copy_;
    // The window's thread and work on a thread of its own (adding a folder) both read and write.
    mutable QMutex mutex_;
    QString file_;
    bool damaged_ = false;
    QString damagedCopy_;
    QStringList damagedValues_;  // "\"Volume Level\" (loud)", one for each
};

}  // namespace pv
