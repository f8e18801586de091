#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include "core/run_and_wait.h"

namespace pv {

// Joins MP3 files in the list's order, byte for byte, into `result` after the tag bytes `head`;
// then deletes them. The result
// is written under a temporary name beside it and renamed into place only when whole, so it appears
// whole or not at all, and a link at its name is replaced, never written through. Pumps events
// between blocks. Throws AppError when a piece is missing or the result cannot be written; the
// pieces are deleted either way.
void JoinMp3Files(Host& host, const QStringList& files, const QString& result,
                  const QByteArray& head = QByteArray());
// The same into a claimed name: `replaces` when `path` holds the result's own earlier file,
// else it is made new there, or at `nextFree()` when another took `path` meanwhile. Returns
// where it went.
QString JoinMp3FilesInto(Host& host, const QStringList& files, const QString& path, bool replaces,
                         const std::function<QString()>& nextFree, const QByteArray& head);

}  // namespace pv
