#pragma once

#include <QString>
#include <QStringList>

#include "base/path_utils.h"
#include "base/run_and_wait.h"

namespace pv {

// The extractor's arguments: `djvutxt -escape SOURCE TARGET`. The escapes keep the text file
// plain ASCII; DecodeEscapes turns them back.
// With a page list ("1-3,7"), only those pages are read.
QStringList ExtractorArguments(const QString& document, const QString& textFile,
                               const QString& pages = QString());

// Runs the extractor on a document through RunAndWait (hidden window).
ToolResult ExtractText(Host& host, const QString& document, const QString& textFile,
                       const WaitProgress& progress, const QString& pages = QString());

}  // namespace pv
