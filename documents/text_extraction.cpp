/*
 * Builds the text extractor's command line and runs it through RunAndWait.
 */
#include "documents/text_extraction.h"

#include "platform/external_tools.h"

namespace pv {

namespace {}

QStringList ExtractorArguments(const QString& document, const QString& textFile,
                               const QString& pages) {
    QStringList arguments{QStringLiteral("-escape")};
    // With a page list such as "1-3,7", the option goes before both paths; an empty list reads
    // every page.
    if (!pages.isEmpty()) {
        arguments.append(QStringLiteral("-page=") + pages);
    }
    return arguments << PathArgument(document) << PathArgument(textFile);
}

ToolResult ExtractText(Host& host, const QString& document, const QString& textFile,
                       const WaitProgress& progress, const QString& pages) {
    return RunAndWait(host, QString::fromLatin1(kExtractorProgram),
                      ExtractorArguments(document, textFile, pages), progress);
}

}  // namespace pv
