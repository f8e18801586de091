#pragma once

#include <QString>
#include <exception>
#include <utility>

#include "frame/app_error.h"
#include "platform/host.h"

namespace pv {

// The "Application Error" text for a failed statement.
QString ErrorReportText(const QString& description, const QString& location, int line);

// Reports a failure of the statement numbered `line` in the procedure at `location`.
void ReportError(Host& host, const QString& description, const QString& location, int line);

// A procedure that reports its own failures and goes on: each step gets the next statement number
// (100, 102, 104, ...), a step that throws is reported with that number, and the procedure carries
// on with the step after it.
class Procedure {
  public:
    Procedure(Host& host, QString location) : host_(host), location_(std::move(location)) {}

    // Runs one numbered statement. Returns false when it failed (and was reported).
    template <class F>
    bool step(F&& statement) {
        line_ = line_ < 0 ? kFirstLine : line_ + kLineStep;
        try {
            std::forward<F>(statement)();
            return true;
        } catch (const AppError& e) {
            ReportError(host_, e.description(), location_, line_);
        } catch (const std::exception& e) {
            ReportError(host_, QString::fromLocal8Bit(e.what()), location_, line_);
        }
        return false;
    }

    // A line that does nothing of its own still uses up its number.
    void skipLine() { line_ = line_ < 0 ? kFirstLine : line_ + kLineStep; }

    int line() const { return line_; }
    const QString& location() const { return location_; }
    Host& host() const { return host_; }

    static constexpr int kFirstLine = 100;
    static constexpr int kLineStep = 2;

  private:
    Host& host_;
    QString location_;
    int line_ = -1;
};

// Location texts of the procedures that report their own errors.
QString FormLocation(const char* window, const char* procedure);

}  // namespace pv
