#pragma once

#include <QString>
#include <optional>

namespace pv {

// A plain decimal number, blanks around it allowed: an optional sign, digits and at most one
// decimal point. Nothing for any other text ("loud", "1e308", "12abc", "").
std::optional<double> DecimalNumber(const QString& text);

// Nearest whole number, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
int RoundHalfEven(double value);

// DecimalNumber rounded to a whole number; nothing when it is no number or beyond an int.
std::optional<int> WholeNumber(const QString& text);

// True/False in any capitalisation, or a DecimalNumber where anything but 0 is true; nothing for
// any other text.
std::optional<bool> Truth(const QString& text);

// The stored forms.
inline QString TruthText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}
inline QString NumberText(int value) {
    return QString::number(value);
}

}  // namespace pv
