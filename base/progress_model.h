#pragma once

#include <QObject>
#include <QString>

namespace pv {

// The main window's progress bar as the core sees it: a value from 0 to 100 and a text line.
class ProgressModel : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* kIdleText = "Progress Bar";

    QString text() const { return text_; }
    double value() const { return value_; }

    void setText(const QString& text);
    void setValue(double value);

  signals:
    void textChanged(const QString& text);
    void valueChanged(double value);

  private:
    QString text_ = QString::fromLatin1(kIdleText);
    double value_ = 0.0;
};

}  // namespace pv
