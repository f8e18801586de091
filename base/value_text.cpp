/*
 * Reads stored settings text back as values. Numbers are read from the front of the text in the C
 * locale, rounding sends halves to even and clamps to the int range, and truth parsing accepts
 * words or numbers and throws AppError on anything else.
 */
#include "base/value_text.h"

#include <QLocale>
#include <climits>
#include <cmath>

#include "base/app_error.h"

namespace pv {

double LeadingNumber(const QString& text) {
    qsizetype pos = 0;
    const qsizetype n = text.size();
    // Only spaces and tabs are skipped; a leading newline gives 0.
    while (pos < n && (text[pos] == u' ' || text[pos] == u'\t')) {
        ++pos;
    }
    QString number;
    if (pos < n && (text[pos] == u'+' || text[pos] == u'-')) {
        number += text[pos++];
    }
    bool seenPoint = false;
    bool seenDigit = false;
    for (; pos < n; ++pos) {
        const QChar c = text[pos];
        if (c >= u'0' && c <= u'9') {
            seenDigit = true;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
        number += c;
    }
    if (!seenDigit) {
        return 0.0;
    }
    // The C locale always takes "." as the decimal point, whatever the user's locale.
    return QLocale::c().toDouble(number);
}

int RoundHalfEven(double value) {
    // The default floating-point rounding mode rounds halves to even.
    const double rounded = std::nearbyint(value);
    // Out-of-range values are clamped rather than overflowing: 1e12 gives INT_MAX.
    if (rounded >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (rounded <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(rounded);
}

int LeadingWholeNumber(const QString& text) {
    return RoundHalfEven(LeadingNumber(text));
}

bool ParseTruth(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (t.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    bool ok = false;
    // "2" gives true and "0.0" false; "yes" throws.
    const double number = QLocale::c().toDouble(t, &ok);
    if (!ok) {
        throw AppError(QStringLiteral("Type mismatch"));
    }
    return number != 0.0;
}

}  // namespace pv
