#pragma once

#include <QString>
#include <exception>
#include <utility>

#include "core/app_error.h"
#include "core/host.h"
#include "core/report_location.h"

namespace pv {

// The "Application Error" text for a failed statement.
QString ErrorReportText(const QString& description, const QString& location, int line);

// The guard of one handler that reports its own failures and goes on: each step gets the next
// statement number (100, 102, 104, ...), a step that throws is reported with that number and the
// location, and the handler carries on with the step after it. Exceptions that are not failures
// (a stop of the run) pass through.
class Procedure {
  public:
    Procedure(Host& host, ReportLocation location) : host_(host), location_(location) {}

    // Runs one numbered statement. Returns false when it failed (and was reported).
    template <class F>
    bool step(F&& statement) {
        skipLine();
        try {
            std::forward<F>(statement)();
            return true;
        } catch (const AppError& e) {
            report(e.failure());
        } catch (const std::exception& e) {
            // Out of memory and the like: nothing of the document's own.
            report(Failure::passing(QString::fromUtf8(e.what())));
        }
        return false;
    }

    // A statement that does nothing of its own still uses up its number.
    void skipLine() { line_ = line_ < 0 ? kFirstLine : line_ + kLineStep; }

    int line() const { return line_; }
    // The failure of the last step that failed; no words when none has.
    const Failure& lastFailure() const { return lastFailure_; }

    static constexpr int kFirstLine = 100;
    static constexpr int kLineStep = 2;

  private:
    void report(const Failure& failure);

    Host& host_;
    ReportLocation location_;
    int line_ = -1;
    Failure lastFailure_;
};

}  // namespace pv
