#pragma once

#include <QScrollArea>

namespace pv {

// The window's column of choices: as wide as its widest choice, as tall as they all are when the
// screen allows, and scrolling when the window is made smaller, so the document list keeps its
// rows and choices added later still fit.
class OptionsArea : public QScrollArea {
    Q_OBJECT
  public:
    explicit OptionsArea(QWidget* panel);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

  protected:
    // The panel's layout changed (a font, a voice name): the window hears of the new size.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int besideThePanel() const;  // the frame and the scroll bar
};

}  // namespace pv
