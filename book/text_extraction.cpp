/*
 * Builds command lines for the text extractor and the recognition program and runs each through
 * RunAndWait. The extractor is given its output file on its command line. The recognition program
 * has no such argument, so RunAndWait is given textFile for it.
 */
#include "book/text_extraction.h"

#include "core/external_tools.h"
#include "core/program_folder.h"

namespace pv {

QStringList ExtractorArguments(const QString& document, const QString& textFile,
                               const QString& pages) {
    QStringList arguments{QStringLiteral("-escape")};
    // An empty list leaves out -page, so every page is extracted.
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

QStringList RecognizerArguments(const QString& document, const QString& pages,
                                const QString& languages, int jobs) {
    // Every option is always passed together with its value.
    return {PathArgument(document),
            QStringLiteral("--pages"),
            pages,
            QStringLiteral("--languages"),
            languages,
            QStringLiteral("--jobs"),
            QString::number(jobs)};
}

ToolResult RecognizeText(Host& host, const QString& document, const QString& textFile,
                         const WaitProgress& progress, const QString& pages,
                         const QString& languages, int jobs) {
    // The recognizer is located with HelperProgram, while the extractor is run by its name alone.
    return RunAndWait(host, HelperProgram(kRecognizerProgram),
                      RecognizerArguments(document, pages, languages, jobs), progress, nullptr,
                      textFile);
}

}  // namespace pv
