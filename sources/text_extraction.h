#pragma once

#include <QString>
#include <QStringList>

#include "frame/run_and_wait.h"

namespace pv {

// A path as a program argument: one that begins with "-" would read as an option, so it is
// given as "./-...".
QString PathArgument(const QString& path);

// The extractor's arguments: `djvutxt -escape SOURCE TARGET`. The escapes keep the text file
// plain ASCII; DecodeEscapes turns them back.
QStringList ExtractorArguments(const QString& document, const QString& textFile);

// Runs the extractor on a document through RunAndWait (hidden window); returns its exit code.
int ExtractText(Host& host, const QString& document, const QString& textFile,
                const WaitProgress& progress);

}  // namespace pv
