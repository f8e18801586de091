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

    // How much of the whole run is done, 0 to 1, finer than the bar's value: it grows as the
    // text is spoken. Back to 0 when the run ends.
    double share() const { return share_; }
    void setShare(double share);

  signals:
    void textChanged(const QString& text);
    void valueChanged(double value);
    void shareChanged(double share);

  private:
    QString text_ = QString::fromLatin1(kIdleText);
    double value_ = 0.0;
    double share_ = 0.0;
};

}  // namespace pv
