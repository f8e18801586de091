/*
 * Holds four pause values, one for each row of kRows (period, comma, space and number). Each value
 * is clamped to 0..kPauseMaximum and saved in the settings store under its row's key. activate
 * loads all four, defaulting to 0; change clamps a value, ignores it if unchanged, then emits
 * changed and writes it; explain shows the row's text through the host. Writes and messages run as
 * steps of a Procedure tagged with a form location.
 */
#include "voice/pause_settings.h"

#include <algorithm>

#include "frame/procedure.h"
#include "frame/settings_keys.h"
#include "frame/settings_store.h"

namespace pv {

const std::array<PauseRow, 4> PauseSettings::kRows{{
    {keys::kPeriod, "Pause After Period Option", "lblPeriod", "Pause After Period = ",
     "This will pause after period, question mark, or exclamation point.", "PushButton2_Click"},
    {keys::kComma, "Pause After Comma Option", "lblComma",
     "Pause After Comma = ", "This will pause after comma.", "PushButton3_Click"},
    {keys::kSpace, "Pause After Space Option", "lblSpace", "Pause After Space = ",
     "This will pause after each space between words.", "PushButton4_Click"},
    {keys::kNumber, "Pause After Number Option", "lblNumber",
     "Pause After Number = ", "This will pause after number.", "PushButton5_Click"},
}};

PauseSettings::PauseSettings(SettingsStore& store, Host& host) : store_(store), host_(host) {}

// Example: row 1 holding 250 gives "Pause After Comma = 250".
QString PauseSettings::label(int row) const {
    return QString::fromLatin1(kRows[row].labelPrefix) + QString::number(values_[row]);
}

void PauseSettings::activate() {
    for (int row = 0; row < 4; ++row) {
        change(row, store_.readWholeNumber(kRows[row].key, 0));
        emit changed(row);  // the label shows the value even when it did not move
    }
}

void PauseSettings::change(int row, int value) {
    // Example: -5 becomes 0, and anything above kPauseMaximum becomes kPauseMaximum, before the
    // comparison and the stored write.
    value = std::clamp(value, 0, kPauseMaximum);
    if (value == values_[row]) {
        return;
    }
    values_[row] = value;
    emit changed(row);
    Procedure proc(host_, FormLocation("Form2", "Slider_Change"));
    proc.step([&] { store_.write(kRows[row].key, value); });
}

void PauseSettings::explain(int row) {
    Procedure proc(host_, FormLocation("Form2", kRows[row].explainHandler));
    proc.step([&] { host_.message(QString::fromLatin1(kRows[row].explanation)); });
}

}  // namespace pv
