#pragma once

#include <QObject>
#include <QString>

namespace pv {

// The preview box's text: a document's extracted text, set by the readability check.
class PreviewText : public QObject {
    Q_OBJECT
  public:
    QString text() const { return text_; }
    void setText(const QString& text) {
        if (text != text_) {
            text_ = text;
            emit textChanged(text_);
        }
    }

  signals:
    void textChanged(const QString& text);

  private:
    QString text_;
};

}  // namespace pv
