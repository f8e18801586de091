/*
 * Runs a ConversionRun on a BackgroundWork thread. The run gets its own progress model, run state
 * and host, which the context's progress and state follow. Callbacks for produced results and
 * finished documents are wrapped so each call is passed back to the starting thread. When the work
 * ends, the busy and converting states are cleared and `finished` is emitted with the outcome.
 */
#include "conversion/conversion_job.h"

#include <exception>

#include "conversion/document_record.h"
#include "core/progress_model.h"
#include "core/run_state.h"
#include "core/stop_request.h"

namespace pv {

ConversionJob::ConversionJob(ConversionInputs inputs, ConversionContext context)
    : inputs_(std::move(inputs)), context_(std::move(context)) {}

// The states are cleared here as well, for a run that is stopped this way.
ConversionJob::~ConversionJob() {
    if (running()) {
        context_.stop.request();
        work_->finish();  // waits for the run to unwind; it may still pass calls meanwhile
        context_.state.setBusy(false);
        context_.state.setConverting(false);
    }
}

void ConversionJob::start() {
    // A second start does nothing, even after the run has finished.
    if (work_) {
        return;
    }
    context_.state.setConverting(true);
    work_ = std::make_unique<BackgroundWork>(
        context_.host, [this](Host& host) { work(host); },
        [this] {
            context_.state.setBusy(false);
            context_.state.setConverting(false);
            emit finished(outcome_);
        });
    work_->start();
}

void ConversionJob::work(Host& host) {
    // Both objects live on the run's thread for the whole run; the context's progress and state
    // only follow them.
    ProgressModel progress;
    context_.progress.follow(progress);
    RunState state;
    context_.state.follow(state);

    ConversionContext here{host,
                           context_.engine,
                           progress,
                           state,
                           context_.stop,
                           context_.tempFolder,
                           context_.jobs,
                           {},
                           {}};
    if (context_.produced) {
        // The result string is copied into the passed call, so it stays valid when that call runs
        // later on the other thread.
        here.produced = [this](const QString& result) {
            pass([this, result] { context_.produced(result); });
        };
    }
    if (context_.documentDone) {
        here.documentDone = [this](const DocumentRecord& record) {
            pass([this, record] { context_.documentDone(record); });
        };
    }
    try {
        outcome_ = ConversionRun(inputs_, here).start();
    } catch (const std::exception& e) {
        // Nothing below lets a failure out; should one come, the run still ends as a failure.
        outcome_.ran = true;
        outcome_.notProduced.append(QString::fromLocal8Bit(e.what()));
    }
}

}  // namespace pv
