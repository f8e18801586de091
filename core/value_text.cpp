/*
 * Turns stored setting texts into numbers and truth values. DecimalNumber first scans the
 * characters, so only a sign, digits and one point reach QLocale's conversion, whatever else that
 * conversion would accept.
 */
#include "core/value_text.h"

#include <QLocale>
#include <climits>
#include <cmath>

namespace pv {

std::optional<double> DecimalNumber(const QString& text) {
    const QString t = text.trimmed();
    qsizetype pos = 0;
    if (pos < t.size() && (t[pos] == u'+' || t[pos] == u'-')) {
        ++pos;
    }
    bool seenPoint = false;
    bool seenDigit = false;
    for (; pos < t.size(); ++pos) {
        if (t[pos] >= u'0' && t[pos] <= u'9') {
            seenDigit = true;
        } else if (t[pos] == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit) {
        return std::nullopt;
    }
    bool ok = false;
    // The C locale always takes the point as the decimal separator, whatever the user's locale.
    const double number = QLocale::c().toDouble(t, &ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

int RoundHalfEven(double value) {
    // The default floating-point rounding mode rounds halves to even.
    const double rounded = std::nearbyint(value);
    // Clamping keeps the conversion to int within range; casting an out-of-range double is
    // undefined.
    if (rounded >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (rounded <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(rounded);
}

std::optional<int> WholeNumber(const QString& text) {
    const std::optional<double> number = DecimalNumber(text);
    // Magnitudes at or beyond INT_MAX are refused rather than clamped, so "3000000000" gives
    // nothing and the setting reads its default.
    if (!number || std::fabs(*number) >= static_cast<double>(INT_MAX)) {
        return std::nullopt;
    }
    return RoundHalfEven(*number);
}

std::optional<bool> Truth(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (t.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    // Other text falls through to DecimalNumber: "0.0" gives false, "-2" gives true, and "yes"
    // gives nothing.
    const std::optional<double> number = DecimalNumber(t);
    if (!number) {
        return std::nullopt;
    }
    return *number != 0.0;
}

}  // namespace pv
