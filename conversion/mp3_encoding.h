#pragma once

#include <QString>
#include <QStringList>

#include "base/run_and_wait.h"

namespace pv {

// `lame -h WAV MP3`, run hidden through RunAndWait.
ToolResult EncodeMp3(Host& host, const QString& wavFile, const QString& mp3File,
                     const WaitProgress& progress);

// Joins the piece files 1..pieceCount (named after `pieceBase`, numbered as the text pieces are)
// in that order, byte for byte, into `result`; then deletes the pieces. The result is written
// under a temporary name beside it and renamed into place only when whole, so it appears whole
// or not at all, and a link at its name is replaced, never written through. Pumps events between
// blocks. Throws AppError when a piece is missing or the result cannot be written; the pieces
// are deleted either way.
void JoinMp3Pieces(Host& host, const QString& pieceBase, int pieceCount, const QString& result);
// The same for a list of MP3 files, in its order.
void JoinMp3Files(Host& host, const QStringList& files, const QString& result);

}  // namespace pv
