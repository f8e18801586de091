/*
 * Builds the "Application Error" text and shows it through the host when a Procedure step fails.
 */
#include "core/procedure.h"

#include "core/contact.h"

namespace pv {

QString ErrorReportText(const QString& description, const QString& location, int line) {
    // Parts are joined with "\r\n" and "\r\r"; the location text is followed directly by "at
    // line", with no separator added here.
    return description + QStringLiteral("\r\n") + location + QStringLiteral("at line ") +
           QString::number(line) + QStringLiteral("\r\r") +
           QStringLiteral("Please email screenshot of this message to ") +
           QString::fromLatin1(kSupportEmail);
}

void Procedure::report(const Failure& failure) {
    // The failure is stored before the box opens, so lastFailure is already set while the host
    // shows it.
    lastFailure_ = failure;
    host_.errorBox(failure.words, ErrorReportText(failure.words, LocationText(location_), line_));
}

}  // namespace pv
