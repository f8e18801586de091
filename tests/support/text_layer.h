#pragma once

#include <QString>

namespace pv::test {

// Writes a document's text layer to `out` as the extractor gives it to a run (pages ended by form
// feeds, non-ASCII escaped), with the real extractor; false (and a test failure) when it fails.
bool ExtractTextLayer(const QString& document, const QString& out);

}  // namespace pv::test
