#pragma once

#include <QString>
#include <stdexcept>

namespace pv {

// A failure with the short description that the error report shows on its first line.
class AppError : public std::runtime_error {
  public:
    explicit AppError(const QString& description)
        : std::runtime_error(description.toStdString()), description_(description) {}
    const QString& description() const { return description_; }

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
};

}  // namespace pv
