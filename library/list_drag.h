#pragma once

#include "library/document_list.h"

namespace pv {

// Reordering the list by dragging: while the button is down, each entry the pointer passes
// trades texts with the dragged one, so the dragged path moves one place per entry crossed.
class ListDrag {
  public:
    explicit ListDrag(DocumentList& list) : list_(list) {}

    enum class Edge { None, Top, Bottom };  // where the pointer is in the list's viewport

    // An entry was clicked: it becomes the one that moves.
    void itemClick(int position) { dragItem_ = list_.idAt(position); }
    void pressed() { active_ = true; }
    void mouseUp() { active_ = false; }
    // The pointer moved over `hover` (0: over no entry). Returns the position the list should
    // scroll to show, or 0.
    int moved(int hover, Edge edge);

    bool active() const { return active_; }
    int dragPosition() const { return list_.positionOf(dragItem_); }

  private:
    DocumentList& list_;
    bool active_ = false;
    DocumentList::EntryId dragItem_ = 0;
};

}  // namespace pv
