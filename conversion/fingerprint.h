#pragma once

#include <QString>

namespace pv {

// What a result is made from and how, as a digest stored in its tag: the content hash of its
// document (or of the joined documents, see DocumentContentHash) and `settings` (the voice,
// volume, rate, pauses, text options and pages, written out by the caller). A result made again
// from the same content the same way has the same one; a document's name, size or time do not
// count.
QString ConversionFingerprint(const QString& contentHash, const QString& settings);

}  // namespace pv
