#pragma once

#include <QString>

namespace pv {

// The leading number of a text: blanks skipped, an optional sign, digits and one decimal point,
// stopping at the first character that cannot continue it; 0 when there is none.
double LeadingNumber(const QString& text);

// Nearest whole number, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
int RoundHalfEven(double value);

// LeadingNumber rounded to a whole number.
int LeadingWholeNumber(const QString& text);

// True/False in any capitalisation, or a number where anything but 0 is true. Any other text
// throws AppError ("Type mismatch").
bool ParseTruth(const QString& text);

// The stored forms.
inline QString TruthText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}
inline QString NumberText(int value) {
    return QString::number(value);
}

}  // namespace pv
