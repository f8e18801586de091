/*
 * Runs a list-filling handler on a background thread against a copy of the document list, with the
 * run state marked busy meanwhile. When the work finishes, the entries added past the original
 * count are taken back and finished is emitted. A second start while one is running is refused.
 */
#include "documents/list_filling.h"

#include "documents/document_list.h"
#include "platform/background_work.h"

namespace pv {

ListFilling::ListFilling(DocumentList& documents, Host& host, RunState& state)
    : documents_(documents), host_(host), state_(state) {}

ListFilling::~ListFilling() {
    // Destroying mid-run drops the work and clears busy so it does not stay set.
    if (busy()) {
        work_.reset();
        state_.setBusy(false);
    }
}

bool ListFilling::busy() const {
    return work_ && work_->running();
}

bool ListFilling::start(Handler handler) {
    if (busy()) {
        return false;
    }
    work_.reset();
    copy_ = std::make_unique<DocumentList>();
    documents_.copyTo(*copy_);
    // takeAdditions uses this count to take only entries appended past it.
    started_ = documents_.count();
    state_.setBusy(true);
    work_ = std::make_unique<BackgroundWork>(
        host_,
        [this, handler = std::move(handler)](Host& host) {
            // The copy belongs to this thread while the fill works on it.
            RunState copyState;
            handler(*copy_, host, copyState);
        },
        [this] {
            documents_.takeAdditions(*copy_, started_);
            state_.setBusy(false);
            emit finished();
        });
    work_->start();
    return true;
}

}  // namespace pv
