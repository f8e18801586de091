#pragma once

#include <QString>
#include <stdexcept>

#include "core/failure.h"

namespace pv {

// A failure thrown: the statement guards (Procedure) and the run's stages catch it and carry on
// with its Failure. Its description is the first line of the error report.
class AppError : public std::runtime_error {
  public:
    explicit AppError(Failure failure)
        : std::runtime_error(failure.words.toStdString()), failure_(std::move(failure)) {}
    explicit AppError(const QString& description, bool mayPass = false)
        : AppError(Failure::of(description, mayPass)) {}
    const Failure& failure() const { return failure_; }
    const QString& description() const { return failure_.words; }
    // Whether the same work may succeed when tried again (a full disk, a stalled tool), as
    // against a document that can never be converted as it is.
    bool mayPass() const { return failure_.mayPass(); }

    // "File not found: /x" and the like, from an errno value.
    static AppError fromErrno(int err, const QString& path);
    // "Cannot write /x: <why>" and its reading twin.
    static AppError cannotWrite(const QString& path, const QString& why) {
        return AppError(QStringLiteral("Cannot write %1: %2").arg(path, why));
    }
    static AppError cannotRead(const QString& path, const QString& why) {
        return AppError(QStringLiteral("Cannot read %1: %2").arg(path, why));
    }

  private:
    Failure failure_;
};

// Whether a failure with this errno may pass by itself: no room, no memory, a busy or stale
// resource, a broken connection.
bool IsPassingErrno(int err);

}  // namespace pv
