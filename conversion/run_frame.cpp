/*
 * Ties a conversion run to the host and its progress display. It pumps events and honours stop
 * requests, and builds WaitProgress for external tools. It maps the reading and speaking fractions
 * of the current document onto the whole run's share. Row, reading weight, joining and list form
 * decide how showShare and showReading scale. recognitionProgress turns the growth of an OCR
 * output file into page counts.
 */
#include "conversion/run_frame.h"

#include <QFile>
#include <algorithm>
#include <memory>

#include "core/file_probe.h"
#include "core/file_utils.h"
#include "core/host.h"
#include "core/path_utils.h"
#include "core/progress_model.h"
#include "core/stop_request.h"
#include "core/work_folder.h"

namespace pv {

namespace {

// WaitUntilListed polls up to 100 times, 0.01 s apart, so it returns after about one second
// whether or not the path has appeared.
constexpr int kListWaits = 100;
constexpr double kListWait = 0.01;

}  // namespace

QString RunFrame::temp(const QString& name) const {
    // Empty when no work folder is set.
    return work != nullptr ? work->file(name) : QString();
}

void RunFrame::pump() {
    host.pumpEvents();
    // Events first, then the stop check, so a stop clicked during the pump is acted on at once.
    stop.throwIfRequested();
}

WaitProgress RunFrame::toolProgress(const QString& outputFile) const {
    WaitProgress wait;
    wait.bar = &progress;
    wait.statusText = progress.text();
    // The tool's progress starts from the bar's current value, truncated to an int.
    wait.startValue = static_cast<int>(progress.value());
    wait.fileCount = documentCount;
    wait.stop = &stop;
    wait.outputFile = outputFile;
    wait.stallSeconds = stallSeconds;
    return wait;
}

void RunFrame::WaitUntilListed(const QString& path) {
    for (int waits = 0; waits < kListWaits && !PathExists(path); ++waits) {
        WaitSeconds(kListWait);
    }
}

void RunFrame::setDocumentText(const QString& document) {
    progress.setDocument(row_, documentCount, FileNamePart(document));
    progress.setText(QStringLiteral("Processing: ") + FileNamePart(document));
    progress.setPhase(QStringLiteral("reading the text"));
}

void RunFrame::advance() {
    ++tick_;
    const QString suffix =
        QStringLiteral(".. Please do not click on anything.. ") + QString::number(tick_);
    if (listForm_) {
        progress.setText(QStringLiteral("Processing files.") + suffix);
    } else {
        progress.setText(QStringLiteral("Processing file %1 of %2").arg(row_).arg(documentCount) +
                         suffix);
    }
}

void RunFrame::showShare(double ofResult) {
    // Reading fills the first readingWeight_ of a document and speaking the rest. With weight 0.3,
    // half spoken gives 0.3 + 0.7*0.5 = 0.65.
    showOfDocument(readingWeight_ + (1 - readingWeight_) * ofResult);
}

void RunFrame::showReading(double ofReading) {
    // Clamped so a reading fraction outside 0..1 cannot push the share out of the document.
    showOfDocument(readingWeight_ * std::clamp(ofReading, 0.0, 1.0));
}

WaitProgress RunFrame::recognitionProgress(const QString& part, int before, int total) {
    WaitProgress wait = toolProgress(part);
    // Counted from where the last look ended: the part grows by a page at a time.
    auto seen = std::make_shared<std::pair<qint64, int>>(0, 0);
    wait.whileWaiting = [this, part, before, total, seen] {
        QFile file(part);
        // Seeking to the remembered offset means each look reads only new text; each form feed in
        // it counts as one finished page.
        if (!file.open(QIODevice::ReadOnly) || !file.seek(seen->first)) {
            return;
        }
        const QByteArray grown = file.readAll();
        seen->first += grown.size();
        seen->second += static_cast<int>(grown.count('\f'));
        // Example: before 10, total 40 and 3 form feeds seen give done 13. The phase then reads
        // "page 14 of 40" and reading is 13/40.
        const int done = std::min(total, before + seen->second);
        progress.setPhase(QStringLiteral("recognising page %1 of %2 (OCR)")
                              .arg(std::min(total, done + 1))
                              .arg(total));
        showReading(total > 0 ? static_cast<double>(done) / total : 0.0);
    };
    return wait;
}

void RunFrame::showOfDocument(double ofResult) {
    // One MP3 per document: each document is an equal part of the run. Joined: reading the
    // documents counts for a tenth, speaking them for the rest.
    constexpr double kReading = 0.1;
    // max(1, …) avoids dividing by zero when there are no documents.
    const int rows = std::max(1, documentCount);
    const double ofDocuments = (row_ - 1 + ofResult) / rows;
    // Example, 4 documents, row 2, ofResult 0.5. Not joining: 1.5/4 = 0.375. Joining: 0.1*0.375 =
    // 0.0375. Joining in list form: 0.1 + 0.9*0.5 = 0.55.
    progress.setShare(!joining_   ? ofDocuments
                      : listForm_ ? kReading + (1 - kReading) * ofResult
                                  : kReading * ofDocuments);
}

void RunFrame::showProgressValue(int row) {
    // A percentage of documents: row 3 of 4 gives 75.
    progress.setValue(documentCount > 0 ? static_cast<double>(row) / documentCount * 100.0 : 0.0);
}

}  // namespace pv
