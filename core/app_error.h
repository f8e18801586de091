#pragma once

#include <QString>
#include <stdexcept>

namespace pv {

// A failure with the short description that the error report shows on its first line.
class AppError : public std::runtime_error {
  public:
    explicit AppError(const QString& description, bool mayPass = false)
        : std::runtime_error(description.toStdString()),
          description_(description),
          mayPass_(mayPass) {}
    const QString& description() const { return description_; }
    // Whether the same work may succeed when tried again (a full disk, a stalled tool), as
    // against a document that can never be converted as it is.
    bool mayPass() const { return mayPass_; }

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
    QString description_;
    bool mayPass_ = false;
};

// Whether a failure with this errno may pass by itself: no room, no memory, a busy or stale
// resource, a broken connection.
bool IsPassingErrno(int err);

}  // namespace pv
