/*
 * Builds the text of the error box for a failed numbered statement, shows it through the host, and
 * forms the location text that names the window and the procedure.
 */
#include "frame/procedure.h"

#include "frame/contact.h"

namespace pv {

QString ErrorReportText(const QString& description, const QString& location, int line) {
    return description + QStringLiteral("\r\n") + location + QStringLiteral("at line ") +
           QString::number(line) + QStringLiteral("\r\r") +
           QStringLiteral("Please email screenshot of this message to ") +
           QString::fromLatin1(kSupportEmail);
}

void ReportError(Host& host, const QString& description, const QString& location, int line) {
    host.errorBox(ErrorReportText(description, location, line));
}

// The location ends in a space, so the report's "at line" follows it directly.
QString FormLocation(const char* window, const char* procedure) {
    return QStringLiteral("in Pagevox2021/08/31.%1.%2 ")
        .arg(QString::fromLatin1(window), QString::fromLatin1(procedure));
}

}  // namespace pv
