#pragma once

namespace pv {

// The declaration of one remembered value: its key in the settings file, its type, its default
// and the values it may take. A stored text that is no such value, or lies outside them, reads as
// the default (and the store says so once, see SettingsStore::DamagedMessage): a hand-edited or
// damaged file never turns into a 0 that nobody chose.

// "True"/"False" in any capitalisation, or a number where anything but 0 is true.
struct TruthSetting {
    const char* key;
    bool fallback;
};

// A whole number from `minimum` to `maximum`, written in decimal (a fraction is rounded).
struct NumberSetting {
    const char* key;
    int fallback;
    int minimum;
    int maximum;

    constexpr bool allows(int value) const { return value >= minimum && value <= maximum; }
    // The same key for a reader that keeps a default of its own.
    constexpr NumberSetting withFallback(int other) const { return {key, other, minimum, maximum}; }
};

// Any text.
struct TextSetting {
    const char* key;
    const char* fallback;

    constexpr TextSetting withFallback(const char* other) const { return {key, other}; }
};

// One of a few fixed texts, read in any capitalisation; kept as its position among them.
struct ChoiceSetting {
    const char* key;
    int fallback;
    const char* const* values;
    int count;

    constexpr bool allows(int value) const { return value >= 0 && value < count; }
};

// Two truth settings of which one is selected: the first when both are, the first as well when
// neither is (that is no choice anyone made).
struct SettingPair {
    TruthSetting first;
    TruthSetting second;
};

}  // namespace pv
