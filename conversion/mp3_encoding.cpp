/*
 * Runs the encoder program on a WAV file and joins numbered MP3 piece files into one result.
 * Encoding is a single hidden tool run through RunAndWait, with the caller's progress passed
 * through. Joining streams each piece, in order, into a QSaveFile and pumps host events between
 * blocks. The pieces are removed after the commit and before each error it throws.
 */
#include "conversion/mp3_encoding.h"

#include <QFile>
#include <QSaveFile>

#include "base/app_error.h"
#include "base/file_utils.h"
#include "base/path_utils.h"
#include "conversion/text_chunker.h"
#include "platform/external_tools.h"

namespace pv {

namespace {
constexpr int kHiddenWindow = 0;
// Reads 1 MiB at a time, so memory use stays bounded and events are pumped about once per megabyte
// copied.
constexpr qint64 kCopyBlock = 1 << 20;
}  // namespace

ToolResult EncodeMp3(Host& host, const QString& wavFile, const QString& mp3File,
                     const WaitProgress& progress) {
    return RunAndWait(host, QString::fromLatin1(kEncoderProgram),
                      {QStringLiteral("-h"), PathArgument(wavFile), PathArgument(mp3File)},
                      kHiddenWindow, progress);
}

void JoinMp3Pieces(Host& host, const QString& pieceBase, int pieceCount, const QString& result) {
    auto deletePieces = [&] {
        for (int k = 1; k <= pieceCount; ++k) {
            DeleteFileQuietly(PieceFileName(pieceBase, k, QStringLiteral("mp3")));
        }
    };
    // The result appears whole or not at all, and never through a link planted at its name.
    QSaveFile out(result);
    // With the fallback on, QSaveFile could write straight into the target when it cannot make its
    // temporary file, which would break the whole-or-nothing rule.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly)) {
        deletePieces();
        throw AppError::cannotWrite(result, out.errorString());
    }
    for (int k = 1; k <= pieceCount; ++k) {
        QFile piece(PieceFileName(pieceBase, k, QStringLiteral("mp3")));
        if (!piece.open(QIODevice::ReadOnly)) {
            // A result is never made from a subset of its pieces.
            out.cancelWriting();
            deletePieces();
            throw AppError::cannotRead(piece.fileName(), piece.errorString());
        }
        QByteArray block;
        // An empty read ends the loop; that is what read returns at the end of the piece.
        while (!(block = piece.read(kCopyBlock)).isEmpty()) {
            out.write(block);
            host.pumpEvents();
        }
    }
    // commit renames the temporary file into place. The pieces are deleted before a failed commit
    // is reported, so they are gone either way.
    const bool written = out.commit();
    deletePieces();
    if (!written) {
        throw AppError::cannotWrite(result, out.errorString());
    }
}

}  // namespace pv
