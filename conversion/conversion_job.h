#pragma once

#include <QObject>
#include <memory>

#include "conversion/conversion_run.h"
#include "core/background_work.h"

namespace pv {

// "Start Converting" as a job: the run works on a thread of its own and the thread that started
// it only listens. The run's progress, its busy and converting states, its boxes (through the
// context's host, which never waits inside a loop) and what it makes reach that thread as they
// happen; `finished` says how it ended. A stop is asked through the context's stop request.
class ConversionJob : public QObject {
    Q_OBJECT
  public:
    // The context's host, progress, state and callbacks belong to the thread that makes the job;
    // the run gets stand-ins that pass on to them what it reports.
    ConversionJob(ConversionInputs inputs, ConversionContext context);
    // A run still under way is asked to stop, and waited for.
    ~ConversionJob() override;

    ConversionJob(const ConversionJob&) = delete;
    ConversionJob& operator=(const ConversionJob&) = delete;

    // Starts the run and returns at once; `finished` follows, on this thread.
    void start();
    // From start() until `finished` is sent.
    bool running() const { return work_ && work_->running(); }

  signals:
    void finished(const pv::RunOutcome& outcome);

  private:
    // The run, on the job's thread, reporting to `host`.
    void work(Host& host);
    // Runs `call` on the thread that made the job, in the order asked.
    void pass(std::function<void()> call) { work_->pass(std::move(call)); }

    ConversionInputs inputs_;
    ConversionContext context_;
    RunOutcome outcome_;
    std::unique_ptr<BackgroundWork> work_;
};

}  // namespace pv
