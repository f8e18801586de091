// Whether a run may start, and what it says before it does.
#include <QDir>

#include "book/ocr_cache.h"
#include "conversion/conversion_run.h"
#include "conversion/output_options.h"
#include "conversion/run_frame.h"
#include "core/external_tools.h"
#include "core/file_probe.h"
#include "core/procedure.h"
#include "core/work_folder.h"

namespace pv {

namespace {
const QString kNoFiles = QStringLiteral("No files added.");
const QString kNoFolder = QStringLiteral("Folder does not exist. Please select another folder.");
}  // namespace

// Creates the user cache folder if it is missing, then warns through the host when NoRoomIn gives
// a reason it cannot be written. The run is not refused for this.
void ConversionRun::tellWhenTheCacheIsOff() {
    const QString cache = OcrCache::UserCacheFolder();
    QDir().mkpath(cache);
    const QString why = NoRoomIn(cache);
    if (!why.isEmpty()) {
        cx_.host.message(QStringLiteral("The cache folder %1 cannot be written (%2): in this run "
                                        "an interrupted conversion cannot go on where it "
                                        "stopped, and recognised pages are not kept.")
                             .arg(cache, why));
    }
}

// Runs its checks in order, each inside proc.step: no documents, a missing output folder (only
// when writing to a folder), missing tools, and a working folder that is not ok. The first check
// that fails shows its message, and the later checks are skipped. frame_->proc and frame_->work
// must be set before this is called.
bool ConversionRun::refused() {
    const auto refuseWhen = [&](bool refuse, const QString& message) {
        if (refuse) {
            cx_.host.message(message);
        }
        return refuse;
    };
    Procedure& proc = *frame_->proc;
    bool refuse = false;
    proc.step([&] { refuse = refuseWhen(in_.documents.count() == 0, kNoFiles); });
    if (!refuse) {
        proc.step([&] {
            refuse =
                refuseWhen(in_.output.toFolder && !IsFolder(in_.output.outputFolder), kNoFolder);
        });
    }
    if (!refuse) {
        proc.step([&] {
            const QString missing = MissingToolsMessage();
            const WorkFolder& work = *frame_->work;
            // `||` short-circuits, so when tools are missing the working folder's error is neither
            // checked nor shown.
            refuse =
                refuseWhen(!missing.isEmpty(), missing) || refuseWhen(!work.ok(), work.error());
        });
    }
    return refuse;
}

}  // namespace pv
