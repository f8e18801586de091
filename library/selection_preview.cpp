/*
 * Keeps the preview on the document list's selection. Each selectionChanged runs follow(). While a
 * read is running, follow() only sets pending_; the read's finishing callback then queues follow()
 * again, so the newest selection is taken up. shown_ holds the last path handled, so the same path
 * is not read twice in a row. RunState's busy flag is raised for the length of each read.
 */
#include "library/selection_preview.h"

#include "book/preview_text.h"
#include "core/background_work.h"
#include "core/run_state.h"
#include "library/readability_check.h"

namespace pv {

SelectionPreview::SelectionPreview(DocumentList& documents, ReadabilityCheck& readability,
                                   PreviewText& preview, Host& host, RunState& state,
                                   QObject* parent)
    : QObject(parent),
      documents_(documents),
      readability_(readability),
      preview_(preview),
      host_(host),
      state_(state) {
    connect(&documents_, &DocumentList::selectionChanged, this, &SelectionPreview::follow);
}

SelectionPreview::~SelectionPreview() {
    // A running read is told to stop through stop_, which it was handed. finish() is then called
    // and the busy flag is lowered, because the work's callbacks use this object's members and the
    // cursor must not stay busy.
    if (reading()) {
        stop_.request();
        work_->finish();
        state_.setBusy(false);
    }
}

bool SelectionPreview::reading() const {
    return work_ && work_->running();
}

void SelectionPreview::follow() {
    if (reading()) {
        pending_ = true;  // the newest selection is previewed once this one is read
        return;
    }
    pending_ = false;
    // The finished work object is dropped here rather than in its own finishing callback, which
    // runs inside that work.
    work_.reset();
    const QString selected = documents_.selectedText();
    // A drag that keeps the selection on one path arrives here with the same text and is ignored.
    // A switch to no selection still passes, and the preview is cleared below.
    if (selected == shown_) {
        return;
    }
    shown_ = selected;
    // Never the text of another entry, even when this one gives none.
    preview_.setText(QString());
    // A document that ReadabilityCheck does not preview still emits shown(), with the preview left
    // empty.
    if (!ReadabilityCheck::Previewable(selected)) {
        emit shown();
        return;
    }
    read(selected);
}

void SelectionPreview::read(const QString& document) {
    state_.setBusy(true);
    stop_.clear();
    // read is shared by two callbacks: the worker fills it and the finishing callback reads it. A
    // RunStopped leaves it default, so the preview ends up with empty text.
    auto read = std::make_shared<ReadabilityCheck::Preview>();
    const bool scans = readability_.scansWanted();
    work_ = std::make_unique<BackgroundWork>(
        host_,
        [this, read, document, scans](Host& host) {
            try {
                *read = readability_.readPreview(
                    host, document, scans,
                    [this](const QString& text) {
                        // Text that arrives during the read goes through work_->pass rather than
                        // being set on the preview from inside the worker callback.
                        work_->pass([this, text] { preview_.setText(text); });
                    },
                    &stop_);
            } catch (const RunStopped&) {
                *read = {};
            }
        },
        [this, read, document] {
            state_.setBusy(false);
            preview_.setText(read->text);
            // The mark is made only while the document is still listed, because it may have been
            // removed during the read.
            if (read->byRecognition && documents_.entries().contains(document)) {
                documents_.markReadByRecognition(document);
            }
            emit shown();
            if (pending_) {
                // Not from inside the work's own call: it is let go there.
                QMetaObject::invokeMethod(this, &SelectionPreview::follow, Qt::QueuedConnection);
            }
        });
    work_->start();
}

}  // namespace pv
