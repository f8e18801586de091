/*
 * Holds the four pause slider values in memory. It loads them from the settings store when the
 * window activates, writes each real change back, and shows a row's "?" text. Every store write
 * and message runs inside a Procedure tied to a report location. Rows are numbered 0 to 3, as in
 * kRows.
 */
#include "speech/pause_settings.h"

#include <algorithm>

#include "core/procedure.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"

namespace pv {

const std::array<PauseRow, 4> PauseSettings::kRows{{
    {keys::kPeriod, "Pause After Period Option", "period",
     "Pause After Period = ", "This will pause after period, question mark, or exclamation point.",
     ReportLocation::ExplainPeriodPause},
    {keys::kComma, "Pause After Comma Option", "comma",
     "Pause After Comma = ", "This will pause after comma.", ReportLocation::ExplainCommaPause},
    {keys::kSpace, "Pause After Space Option", "space", "Pause After Space = ",
     "This will pause after each space between words.", ReportLocation::ExplainSpacePause},
    {keys::kNumber, "Pause After Number Option", "number",
     "Pause After Number = ", "This will pause after number.", ReportLocation::ExplainNumberPause},
}};

PauseSettings::PauseSettings(SettingsStore& store, Host& host) : store_(store), host_(host) {}

QString PauseSettings::label(int row) const {
    return QString::fromLatin1(kRows[row].labelPrefix) + QString::number(values_[row]);
}

void PauseSettings::activate() {
    for (int row = 0; row < 4; ++row) {
        // Because stored values go through change, a stored value outside the range is clamped,
        // and any value that differs from the one held is written back to the store.
        change(row, store_.read(kRows[row].setting));
        emit changed(row);  // the label shows the value even when it did not move
    }
}

void PauseSettings::change(int row, int value) {
    // A value such as 7 becomes kPauseMaximum, and a negative value becomes 0. When the clamped
    // value equals the one held, nothing is emitted and nothing is written.
    value = std::clamp(value, 0, kPauseMaximum);
    if (value == values_[row]) {
        return;
    }
    values_[row] = value;
    emit changed(row);
    Procedure proc(host_, ReportLocation::ChangePause);
    proc.step([&] { store_.write(kRows[row].setting, value); });
}

void PauseSettings::explain(int row) {
    Procedure proc(host_, kRows[row].explainLocation);
    proc.step([&] { host_.message(QString::fromLatin1(kRows[row].explanation)); });
}

}  // namespace pv
