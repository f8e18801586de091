#include "library/list_filling.h"

#include "core/background_work.h"
#include "library/document_list.h"

namespace pv {

ListFilling::ListFilling(DocumentList& documents, Host& host, RunState& state)
    : documents_(documents), host_(host), state_(state) {}

ListFilling::~ListFilling() {
    if (busy()) {
        stop_.request();  // the tool at work is ended
        work_->finish();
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
    stop_.clear();
    copy_ = std::make_unique<DocumentList>();
    documents_.copyTo(*copy_);
    started_ = documents_.count();
    emit busyChanged(true);
    work_ = std::make_unique<BackgroundWork>(
        host_,
        [this, handler = std::move(handler)](Host& host) {
            // The copy belongs to this thread while the fill works on it. Its busy cursor shows
            // in the window, once the dialogs are answered and the long part begins.
            RunState copyState;
            state_.follow(copyState);
            try {
                handler(*copy_, host, copyState, stop_);
            } catch (const RunStopped&) {
                // The window is going: what was found is not taken.
            }
        },
        [this] {
            documents_.takeAdditions(*copy_, started_);
            state_.setBusy(false);
            emit busyChanged(false);
            emit finished();
        });
    work_->start();
    return true;
}

}  // namespace pv
