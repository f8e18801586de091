#pragma once

#include <QString>
#include <memory>

class QSettings;

namespace pv {

// The per-user store of remembered values: text under a key in one section. Readers supply
// their own defaults; writes go to disk at once so that nothing waits for a save at the end.
class SettingsStore {
  public:
    // The user's store: <config folder>/Brindlewood.ini.
    SettingsStore();
    // A store kept in the given file (tests, and anyone who wants a separate profile).
    explicit SettingsStore(const QString& iniFile);
    // A working copy of another store: messages name `original`, and the copy alone is changed.
    SettingsStore(const QString& iniFile, const QString& original);
    ~SettingsStore();

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    QString read(const char* key, const QString& defaultText) const;
    QString read(const char* key, int defaultNumber) const;
    QString read(const char* key, bool defaultTruth) const;
    QString read(const char* key, const char* defaultText) const;

    // Throws AppError when the store refuses the write.
    void write(const char* key, const QString& text);
    void write(const char* key, int number);
    void writeTruth(const char* key, bool value);

    // Typed readers built on the text forms.
    int readWholeNumber(const char* key, int defaultNumber) const;
    bool readTruth(const char* key, bool defaultTruth) const;  // throws on damaged text

    QString fileName() const;
    // Where the user's store lives, without opening it.
    static QString UserFile();
    // One message for a settings file that was damaged when opened; "" when it was sound.
    QString DamagedMessage() const;

  private:
    void setAsideIfDamaged();

    std::unique_ptr<QSettings> settings_;
    bool damaged_ = false;
    QString damagedCopy_;
    QString original_;
};

}  // namespace pv
