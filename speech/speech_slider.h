#pragma once

#include <QObject>
#include <QString>

#include "core/host.h"
#include "core/report_location.h"
#include "core/settings_keys.h"

namespace pv {

class RunState;
class SettingsStore;

// A slider's setting, read with one default at start-up and another when a refused change is
// undone; its range is the setting's.
struct SliderKind {
    NumberSetting setting;  // read at start-up
    NumberSetting setBack;  // read when a refused change is undone
    const char* labelPrefix;
    ReportLocation location;  // for error reports
};

inline constexpr SliderKind kVolumeSlider{keys::kVolumeLevel, keys::kVolumeLevelSetBack,
                                          "Volume Level = ", ReportLocation::ChangeVolume};
inline constexpr SliderKind kRateSlider{keys::kSpeechRate, keys::kSpeechRateSetBack,
                                        "Speech Rate = ", ReportLocation::ChangeRate};
inline constexpr int kSliderSmallStep = 1;
inline constexpr int kSliderLargeStep = 5;

// The volume or speech-rate slider with its value label: every accepted change is stored at once;
// while a conversion run writes files, changes are refused and undone.
class SpeechSlider : public QObject {
    Q_OBJECT
  public:
    SpeechSlider(const SliderKind& kind, SettingsStore& store, Host& host, const RunState& state);

    const SliderKind& kind() const { return kind_; }
    int value() const { return value_; }
    QString label() const { return label_; }

    // The slider's value changes, by the user or the program.
    void change(int value);
    // Start-up: the stored number, rounded; the default when it is damaged or out of range.
    int storedValue() const;
    void showValueInLabel();
    // A change asked for while a run writes files: the refusal alone, the value stays.
    void refuseChange();

  signals:
    void valueChanged(int value);
    void labelChanged(const QString& label);

  private:
    int clamp(int value) const;
    void setValueQuietly(int value);

    SliderKind kind_;
    SettingsStore& store_;
    Host& host_;
    const RunState& state_;
    int value_ = 0;
    QString label_;
};

}  // namespace pv
