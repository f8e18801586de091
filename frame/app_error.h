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

  private:
    QString description_;
};

}  // namespace pv
