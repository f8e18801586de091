#pragma once

#include <QString>
#include <QStringList>

namespace pv {

// What a result is made from and how, as a digest stored in its tag: each document's size and
// modification time, in order, and `settings` (the voice, volume, rate, pauses, text options
// and pages, written out by the caller). A result made again the same way has the same one.
QString ConversionFingerprint(const QStringList& documents, const QString& settings);

}  // namespace pv
