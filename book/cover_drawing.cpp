/*
 * Draws one page as a JPEG cover by running the recognition helper into a fresh work file, then
 * reads that file back and deletes it. Any failure gives an empty result instead of an error: a
 * bad page, an unopenable document, no work file, a failed run, an oversized file, or bytes that
 * are not a JPEG.
 */
#include "book/cover_drawing.h"

#include <QFile>
#include <algorithm>

#include "book/recognition_protocol.h"
#include "core/external_tools.h"
#include "core/file_probe.h"
#include "core/path_utils.h"
#include "core/program_folder.h"
#include "core/run_and_wait.h"
#include "core/work_folder.h"

namespace pv {

QByteArray DrawCover(Host& host, const QString& document, int page, const QString& workFolder,
                     const StopRequest* stop, int stallSeconds) {
    if (page < 1 || !IsOpenableFile(document)) {
        return {};
    }
    const QString outputFile =
        NewWorkFile(workFolder, QStringLiteral("cover"), QStringLiteral(".jpg"));
    if (outputFile.isEmpty()) {
        return {};
    }
    WaitProgress wait;
    wait.outputFile = outputFile;
    // A positive stallSeconds can only shorten the limit: 180 gives 30, 10 gives 10, and 0 or less
    // gives 30.
    wait.stallSeconds = stallSeconds > 0 ? std::min(stallSeconds, kCoverSeconds) : kCoverSeconds;
    wait.stop = stop;
    const ToolResult result =
        RunAndWait(host, HelperProgram(kRecognizerProgram),
                   {PathArgument(document), QStringLiteral("--cover"), QString::number(page),
                    QStringLiteral("--side"), QString::number(kCoverSide)},
                   wait, nullptr, outputFile);
    QFile out(outputFile);
    QByteArray jpeg;
    // A failed run or a file over kMostCoverBytes leaves jpeg empty.
    if (result.succeeded() && out.open(QIODevice::ReadOnly) && out.size() <= kMostCoverBytes) {
        jpeg = out.readAll();
    }
    out.close();
    // The work file is removed on every path, whether or not it was read.
    QFile::remove(outputFile);
    // A JPEG starts with its start-of-image marker.
    return jpeg.startsWith("\xFF\xD8\xFF") ? jpeg : QByteArray();
}

}  // namespace pv
