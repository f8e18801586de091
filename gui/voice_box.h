#pragma once

#include <QComboBox>

namespace pv {

// A list of voices whose closed box shows the chosen name whole, or cut in its middle when the
// box is narrow ("eSpeak NG … (Great Britain)"); the whole name is in its tooltip, after what
// the box is for, and in its accessible name, after its caption.
class VoiceBox : public QComboBox {
    Q_OBJECT
  public:
    VoiceBox(const char* objectName, const QString& caption, const QString& about = QString());

    // Tells the chosen name again (its tooltip and accessible name), also after the list was
    // filled with its signals held back.
    void showChoice();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString caption_;
    QString about_;
};

}  // namespace pv
