#include "documents/text_extraction.h"

#include "platform/external_tools.h"

namespace pv {

namespace {
constexpr int kHiddenWindow = 0;
}

QStringList ExtractorArguments(const QString& document, const QString& textFile) {
    return {QStringLiteral("-escape"), PathArgument(document), PathArgument(textFile)};
}

ToolResult ExtractText(Host& host, const QString& document, const QString& textFile,
                       const WaitProgress& progress) {
    return RunAndWait(host, QString::fromLatin1(kExtractorProgram),
                      ExtractorArguments(document, textFile), kHiddenWindow, progress);
}

}  // namespace pv
