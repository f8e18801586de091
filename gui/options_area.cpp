/*
 * A scroll area holding the options panel, scrolling only up and down; its size hints come from
 * the panel's own hints plus the frame and the vertical scroll bar's width. An event filter on the
 * panel re-announces those hints when the panel's layout changes.
 */
#include "gui/options_area.h"

#include <QEvent>
#include <QScrollBar>

namespace pv {

namespace {
constexpr int kLeastRowsShown = 3;  // of the choices, however small the window
}  // namespace

OptionsArea::OptionsArea(QWidget* panel) {
    setObjectName(QStringLiteral("optionsArea"));
    setAccessibleName(QStringLiteral("Options"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(panel);
    panel->installEventFilter(this);
}

bool OptionsArea::eventFilter(QObject* watched, QEvent* event) {
    // updateGeometry makes the enclosing layout ask for the hints again, so the column grows or
    // shrinks with the panel.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
    }
    return QScrollArea::eventFilter(watched, event);
}

int OptionsArea::besideThePanel() const {
    return 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
}

QSize OptionsArea::minimumSizeHint() const {
    // Two text lines a row: a 16-pixel font with kLeastRowsShown at 3 gives a least height of 96.
    const int row = fontMetrics().height() * 2;
    return {widget()->minimumSizeHint().width() + besideThePanel(), kLeastRowsShown * row};
}

QSize OptionsArea::sizeHint() const {
    const QSize panel = widget()->sizeHint();
    return {panel.width() + besideThePanel(), panel.height() + 2 * frameWidth()};
}

}  // namespace pv
