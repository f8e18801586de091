#pragma once

#include <QObject>
#include <QString>
#include <array>

#include "core/host.h"
#include "core/report_location.h"
#include "core/settings_keys.h"

namespace pv {

class SettingsStore;

// One row of the pause window: a slider 0..3 with its label, key and "?" text.
struct PauseRow {
    NumberSetting setting;
    const char* groupCaption;
    const char* name;  // "period": the pause window names its controls after it
    const char* labelPrefix;
    const char* explanation;
    ReportLocation explainLocation;  // the "?" button's, for error reports
};

inline constexpr int kPauseMaximum = keys::kPauseMaximum;

// The four pause settings. The window only edits and stores them; cutting the text reads the
// store.
class PauseSettings : public QObject {
    Q_OBJECT
  public:
    static const std::array<PauseRow, 4> kRows;

    PauseSettings(SettingsStore& store, Host& host);

    int value(int row) const { return values_[row]; }
    QString label(int row) const;

    // The window became active: every slider from the store.
    void activate();
    // A slider moved, by the user or by activation.
    void change(int row, int value);
    // A "?" button.
    void explain(int row);

  signals:
    void changed(int row);

  private:
    SettingsStore& store_;
    Host& host_;
    std::array<int, 4> values_{};
};

}  // namespace pv
