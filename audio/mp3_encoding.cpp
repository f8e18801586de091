#include "audio/mp3_encoding.h"

#include <QFile>

#include "core/app_error.h"
#include "core/external_tools.h"
#include "core/file_utils.h"
#include "core/path_utils.h"
#include "core/replacing_file.h"

namespace pv {

namespace {
constexpr qint64 kCopyBlock = 1 << 20;
}  // namespace

namespace {

// Writes the pieces after `head` into `out` and places it with `place`; deletes the pieces.
void joinInto(Host& host, const QStringList& files, ReplacingFile& out, const QByteArray& head,
              const std::function<bool()>& place) {
    auto deletePieces = [&] {
        for (const QString& file : files) {
            DeleteFileQuietly(file);
        }
    };
    const auto fail = [&](const QString& why) {
        deletePieces();
        throw AppError(why, IsPassingErrno(out.errorNumber()));
    };
    if (!out.open() || (!head.isEmpty() && !out.write(head))) {
        fail(out.error());
    }
    for (const QString& file : files) {
        QFile piece(file);
        if (!piece.open(QIODevice::ReadOnly)) {
            // A result is never made from a subset of its pieces.
            fail(AppError::cannotRead(piece.fileName(), piece.errorString()).description());
        }
        QByteArray block;
        while (!(block = piece.read(kCopyBlock)).isEmpty()) {
            if (!out.write(block)) {
                fail(out.error());
            }
            host.pumpEvents();
        }
    }
    if (!place()) {
        fail(out.error());
    }
    deletePieces();
}

}  // namespace

void JoinMp3Files(Host& host, const QStringList& files, const QString& result,
                  const QByteArray& head) {
    // The result appears whole or not at all, and never through a link planted at its name.
    ReplacingFile out(result);
    joinInto(host, files, out, head, [&out] { return out.commit(); });
}

QString JoinMp3FilesInto(Host& host, const QStringList& files, const QString& path, bool replaces,
                         const std::function<QString()>& nextFree, const QByteArray& head) {
    ReplacingFile out(path);
    joinInto(host, files, out, head,
             [&] { return replaces ? out.commit() : out.commitNew(nextFree); });
    return out.path();
}

}  // namespace pv
