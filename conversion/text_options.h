#pragma once

#include <atomic>
#include <optional>

#include <QObject>

#include "core/host.h"
#include "core/settings_keys.h"
#include "text/spoken_text.h"

namespace pv {

class SettingsStore;

// Which pages are read by recognising their image: those without a text layer (scans), none, or
// every page, its text layer aside (a choice of the command line, never stored).
enum class ScanMode { PagesWithoutText, Never, EveryPage };
// The mode the command line names "auto", "never" or "always"; nothing for any other word.
std::optional<ScanMode> ScanModeNamed(const QString& word);

// The text choices as a run keeps them from its start.
struct TextChoice {
    TextShaping shaping;
    bool skipFinished = false;
    bool evenLoudness = false;
    ScanMode scanMode = ScanMode::PagesWithoutText;
};

// "Skip page headers, footers and numbers" and "Skip contents and index pages": what of a page
// is read besides its sentences; "Read scanned pages (OCR)": whether pages without text are; and
// "Skip documents already converted": whether an MP3 file an earlier run finished the same way is
// made again; and "Even Loudness": whether every result is brought to one loudness. Each choice
// is stored the moment it is made.
class TextOptions : public QObject {
    Q_OBJECT
  public:
    TextOptions(SettingsStore& store, Host& host) : store_(store), host_(host) {}

    const TextShaping& shaping() const { return shaping_; }

    // Start-up: the stored choices.
    void load();
    void setSkipPageFurniture(bool on);
    void setSkipContents(bool on);
    bool skipFinished() const { return skipFinished_; }
    void setSkipFinished(bool on);
    bool evenLoudness() const { return evenLoudness_; }
    void setEvenLoudness(bool on);
    ScanMode scanMode() const { return scanMode_; }
    TextChoice choice() const { return {shaping_, skipFinished_, evenLoudness_, scanMode_}; }
    void setScanMode(ScanMode mode);
    // A list of words said the user's way for this session (the command line's; never stored).
    void setPronunciationsFile(const QString& file) { shaping_.pronunciationsFile = file; }

  signals:
    void changed();

  private:
    void store(const TruthSetting& setting, bool on);

    SettingsStore& store_;
    Host& host_;
    TextShaping shaping_;
    bool skipFinished_ = keys::kSkipFinished.fallback;
    bool evenLoudness_ = keys::kEvenLoudness.fallback;
    // The checks of an add read it on a thread of their own while the box may change it.
    std::atomic<ScanMode> scanMode_ = ScanMode::PagesWithoutText;
};

}  // namespace pv
