/*
 * Moves the dragged entry one place each time the pointer crosses another entry, by swapping the
 * two texts, and says which neighbour to scroll to.
 */
#include "library/list_drag.h"

namespace pv {

int ListDrag::moved(int hover, Edge edge) {
    if (!active_) {
        return 0;
    }
    const int drag = list_.positionOf(dragItem_);
    if (hover < 1 || hover > list_.count() || drag == 0 ||
        list_.textAt(hover) == list_.textAt(drag)) {
        return 0;
    }
    const QString dragged = list_.textAt(drag);
    list_.setTextAt(drag, list_.textAt(hover));
    list_.setTextAt(hover, dragged);
    list_.select(hover);
    // The dragged text now sits under the hover entry's id, so the drag follows that id from here
    // on.
    dragItem_ = list_.idAt(hover);

    if (edge == Edge::Top && hover >= 2) {
        return hover - 1;
    }
    if (edge == Edge::Bottom && hover + 1 <= list_.count()) {
        return hover + 1;
    }
    return 0;
}

}  // namespace pv
