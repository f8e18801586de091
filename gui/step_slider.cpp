/*
 * Swallows a mouse press when the refusal check returns true; otherwise the slider handles it.
 */
#include "gui/step_slider.h"

#include <QMouseEvent>

namespace pv {

void StepSlider::mousePressEvent(QMouseEvent* event) {
    if (refuses_ && refuses_()) {
        event->accept();
        return;
    }
    QSlider::mousePressEvent(event);
}

}  // namespace pv
