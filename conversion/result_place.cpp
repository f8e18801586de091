// Where a result goes: its folder and name, and whether an earlier run's file there is taken as
// it is, replaced, or kept beside the new one.
#include <QDir>
#include <QFileInfo>

#include "audio/audio_tags.h"
#include "audio/track_retag.h"
#include "conversion/conversion_run.h"
#include "conversion/output_options.h"
#include "conversion/result_names.h"
#include "conversion/run_frame.h"
#include "conversion/text_options.h"
#include "core/file_probe.h"
#include "core/path_utils.h"
#include "core/procedure.h"
#include "library/document_list.h"
#include "library/library_selection.h"

namespace pv {

namespace {

QString absolute(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

}  // namespace

ResultTarget ConversionRun::claimResult(ResultNames& names, const QString& wanted) {
    const QString documentHash = tags_.documentHash;
    return names.claim(
        wanted, [&documentHash](const QString& path) { return IsResultOf(path, documentHash); });
}

bool ConversionRun::alreadyFinished(const QString& result, const QString& fingerprint, int track,
                                    int trackCount, const QString& what) {
    if (!in_.text.skipFinished || !IsOpenableFile(result)) {
        return false;
    }
    const FinishedMp3 finished = ReadFinishedMp3(result);
    if (!finished.whole || finished.fingerprint != fingerprint) {
        return false;
    }
    tags_.pages = finished.pages;
    tags_.pagesRead = finished.pagesRead;
    // What could not be read then may be read now when it was not the pages (the facts program
    // may have stalled): made again. Missing pages of an unchanged document stay missing.
    if (!finished.missing.isEmpty() && finished.pages == 0) {
        return false;
    }
    if (!finished.missing.isEmpty()) {
        outcome_.incomplete.append(result + QStringLiteral(" (") + finished.missing + u')');
        outcome_.incompleteKept.append(what);
        return true;
    }
    // The same audio, numbered as this run lists its document: only the tag is written. A
    // failure is reported by the guard, and the file stays as it was.
    if (track > 0 && (finished.track != track || finished.trackCount != trackCount)) {
        frame_->proc->step([&] { RetagTrack(result, track, trackCount); });
    }
    outcome_.alreadyDone.append(result);
    outcome_.chapters.insert(result, finished.chapters);
    return true;
}

QString ConversionRun::resultPathFor(const QString& document, const QString& fileName) const {
    // Beside the document, also when neither save option is selected.
    const bool toFolder = in_.output.toFolder;
    QString folder = toFolder ? in_.output.outputFolder : FolderPart(document);
    // A library's tree is mirrored below the output folder, so names never collide and never
    // depend on what else is converted.
    const QString root =
        in_.mirrorRoot.isEmpty() ? in_.documentRoots.value(document) : in_.mirrorRoot;
    if (toFolder && !root.isEmpty()) {
        const QString below = RelativeToRoot(QFileInfo(document).absolutePath(), root);
        if (below != u"." && QDir::isRelativePath(below)) {
            folder += u'/' + below;
        }
    }
    return folder.isEmpty() ? fileName : CollapseSeparators(folder + u'/' + fileName);
}

bool ConversionRun::wouldOverwriteADocument(const QString& result) const {
    const QString target = absolute(result);
    for (const QString& document : in_.documents) {
        if (absolute(document) == target) {
            return true;
        }
    }
    return false;
}

}  // namespace pv
