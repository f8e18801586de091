/*
 * Keeps a volume or speech-rate value within its setting's range and stores each accepted change
 * at once. change() moves the value straight away; while a conversion is running it reports the
 * refusal and restores the value from the set-back setting, otherwise it updates the label and
 * writes the new value. Each visible step runs as a step of a Procedure for the slider's report
 * location.
 */
#include "speech/speech_slider.h"

#include <algorithm>

#include "core/procedure.h"
#include "core/run_state.h"
#include "core/settings_store.h"

namespace pv {

namespace {
const QString kRefusal = QStringLiteral("You can not adjust because file is being saved now.");
}

SpeechSlider::SpeechSlider(const SliderKind& kind, SettingsStore& store, Host& host,
                           const RunState& state)
    : kind_(kind), store_(store), host_(host), state_(state) {
    // If the range does not include 0, the slider starts at the range's nearest end.
    value_ = clamp(0);
}

int SpeechSlider::clamp(int value) const {
    return std::clamp(value, kind_.setting.minimum, kind_.setting.maximum);
}

void SpeechSlider::setValueQuietly(int value) {
    value_ = value;
    emit valueChanged(value_);
}

int SpeechSlider::storedValue() const {
    return store_.read(kind_.setting);
}

void SpeechSlider::showValueInLabel() {
    label_ = QString::fromLatin1(kind_.labelPrefix) + QString::number(value_);
    emit labelChanged(label_);
}

void SpeechSlider::refuseChange() {
    Procedure proc(host_, kind_.location);
    proc.step([&] { host_.message(kRefusal); });
}

void SpeechSlider::change(int value) {
    value = clamp(value);
    if (value == value_) {
        return;
    }
    // The value moves and is signalled before the conversion check, so a refused move is first
    // shown and then undone.
    setValueQuietly(value);
    Procedure proc(host_, kind_.location);
    if (state_.converting()) {
        proc.step([&] { host_.message(kRefusal); });
        // value_ has already been overwritten, so the value to return to is read from the set-back
        // setting.
        proc.step([&] { setValueQuietly(store_.read(kind_.setBack)); });
        return;
    }
    proc.step([&] { showValueInLabel(); });
    proc.step([&] { store_.write(kind_.setting, value_); });
}

}  // namespace pv
