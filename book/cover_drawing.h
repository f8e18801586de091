#pragma once

#include <QByteArray>
#include <QString>

namespace pv {

class Host;
class StopRequest;

// A JPEG cover is this much at most; anything larger is no cover of ours.
inline constexpr qint64 kMostCoverBytes = 1 << 20;
// A page that takes longer than this to draw gives no cover.
inline constexpr int kCoverSeconds = 30;

// Draws 1-based `page` of `document` in colour, about 600 pixels on its longer side, as a JPEG,
// through the recognition program (its output kept in `workFolder` only while it is read), so
// that a damaged document cannot crash or hang the caller. Empty when the page cannot be drawn
// or is not drawn within kCoverSeconds (or `stallSeconds`, when that is less): a book without a
// cover is still a book. When `stop` is requested the program is ended and RunStopped thrown.
QByteArray DrawCover(Host& host, const QString& document, int page, const QString& workFolder,
                     const StopRequest* stop, int stallSeconds);

}  // namespace pv
