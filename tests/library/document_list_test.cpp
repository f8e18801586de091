/*
 * Tests DocumentList, an ordered list of paths with one-based positions and a selection, and
 * ListDrag, which moves an entry as the pointer hovers over others while the button is held. The
 * drag tests call itemClick, pressed, moved and mouseUp in that order. They check the entries, the
 * selection and the position the drag tracks.
 */
#include "library/document_list.h"

#include <gtest/gtest.h>

#include "library/list_drag.h"
#include "support/scratch.h"

namespace pv {
namespace {

// Paths compare case-sensitively, as the lowercase variant shows. A position past the end gives an
// empty string. A selection of 0 means nothing is selected.
TEST(DocumentList, KeepsPathsInOrderWithDuplicatesAndOneBasedPositions) {
    DocumentList list;
    list.add("/x/book.djvu");
    list.add("/x/book.djvu");
    list.add("/y/B.djvu");
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.textAt(1), "/x/book.djvu");
    EXPECT_EQ(list.textAt(3), "/y/B.djvu");
    EXPECT_EQ(list.textAt(4), "");
    EXPECT_TRUE(list.contains("/y/B.djvu"));
    EXPECT_FALSE(list.contains("/y/b.djvu"));
    list.select(2);
    // Removing entry 1 while entry 2 is selected shifts the selection down to 1, where the second
    // copy of the duplicate now sits.
    list.removeAt(1);
    EXPECT_EQ(list.selected(), 1) << "the selection follows its entry";
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.selected(), 0);
}

TEST(ListDrag, DraggingTheFirstOfFiveOverThreeEntriesLeavesItFourth) {
    DocumentList list;
    for (const char* p : {"/a", "/b", "/c", "/d", "/e"}) {
        list.add(QString::fromLatin1(p));
    }
    ListDrag drag(list);
    list.select(1);
    drag.itemClick(1);
    drag.pressed();
    // Hovering 1 does nothing and the repeated 2 adds nothing. Hovers 2, 3 and 4 carry "/a" one
    // step each from position 1 to 4, and the selection moves with it.
    for (int hover : {1, 2, 2, 3, 4}) {
        drag.moved(hover, ListDrag::Edge::None);
    }
    drag.mouseUp();
    EXPECT_EQ(list.entries(), (QStringList{"/b", "/c", "/d", "/a", "/e"}));
    EXPECT_EQ(list.selected(), 4);
    EXPECT_EQ(drag.dragPosition(), 4);
    drag.moved(5, ListDrag::Edge::None);
    EXPECT_EQ(list.textAt(4), "/a") << "no drag after the button is up";
}

TEST(ListDrag, EqualTextsAndRemovedEntriesDoNothing) {
    DocumentList list;
    for (const char* p : {"/a", "/same", "/same", "/z"}) {
        list.add(QString::fromLatin1(p));
    }
    ListDrag drag(list);
    drag.itemClick(2);
    drag.pressed();
    // Swapping two equal texts would not change the list, so nothing moves. The selection stays 0
    // because select was never called here.
    drag.moved(3, ListDrag::Edge::None);
    EXPECT_EQ(list.entries(), (QStringList{"/a", "/same", "/same", "/z"}));
    EXPECT_EQ(list.selected(), 0);

    list.removeAt(2);  // the dragged entry goes away
    // Once the dragged entry is removed the drag position drops to 0, so the later hover leaves
    // the list as it stands.
    EXPECT_EQ(drag.dragPosition(), 0);
    drag.moved(1, ListDrag::Edge::None);
    EXPECT_EQ(list.entries(), (QStringList{"/a", "/same", "/z"}));
}

TEST(ListDrag, ScrollsOnlyNearTheViewportsEdges) {
    DocumentList list;
    for (int i = 1; i <= 8; ++i) {
        list.add(QStringLiteral("/%1").arg(i));
    }
    ListDrag drag(list);
    drag.itemClick(5);
    drag.pressed();
    // moved returns the position to scroll to. At the top edge it is the entry above the hovered
    // one (6 gives 5), at the bottom edge the one below (7 gives 8), and 0 away from an edge or
    // past either end.
    EXPECT_EQ(drag.moved(6, ListDrag::Edge::Top), 5);
    EXPECT_EQ(drag.moved(7, ListDrag::Edge::None), 0);
    EXPECT_EQ(drag.moved(8, ListDrag::Edge::Bottom), 0) << "no entry below the last";
    EXPECT_EQ(drag.moved(7, ListDrag::Edge::Bottom), 8);
    drag.itemClick(2);
    EXPECT_EQ(drag.moved(1, ListDrag::Edge::Top), 0) << "nothing above the first";
}

}  // namespace
}  // namespace pv
