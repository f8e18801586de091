/*
 * Tests DocumentListView wired by ConnectListView to a session's document list and a ListFilling.
 * The view mirrors the list, mouse and key input select, move and remove entries, and selecting an
 * entry reads its preview. Mouse events are sent straight to the viewport, and settle waits on the
 * session's busy state until the preview reading ends. Several tests queue events with postEvent
 * so they are still pending while a press is handled, which shows that press handling never runs
 * them inside itself.
 */
#include "gui/document_list_view.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include "library/list_filling.h"
#include "session/session.h"
#include "support/scripted_host.h"
#include "support/session_test.h"

namespace pv {
namespace {

class ListViewTest : public test::SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        session = newSession(host);
        view = std::make_unique<DocumentListView>(session->documents, session->paths.programFolder);
        filling = std::make_unique<ListFilling>(session->documents, host, session->state);
        ConnectListView(*view, *session, *filling);
        view->resize(500, 200);
        // The view is shown at a fixed size so that item rectangles, and the bottom-edge
        // scrolling, have real geometry.
        view->show();
    }
    // Positions are 1-based, as the list's selection numbers are, while the view's items are
    // 0-based.
    QPoint centreOf(int position) {
        return view->visualItemRect(view->topLevelItem(position - 1)).center();
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons = Qt::LeftButton) {
        // A move carries no button of its own, and the held-buttons argument says what is down;
        // presses, releases and double-clicks carry the left button.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, at, view->viewport()->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &e);
    }
    // Lets the window's events run until the preview of the selection has been read.
    void settle() {
        // Fails after 60 seconds instead of hanging if the reading never finishes.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !session->state.busy(); }, 60000));
    }
    QStringList texts() {
        QStringList out;
        for (int i = 0; i < view->topLevelItemCount(); ++i) {
            out << view->topLevelItem(i)->text(0);
        }
        return out;
    }

    test::ScriptedHost host;
    std::unique_ptr<Session> session;
    std::unique_ptr<ListFilling> filling;
    std::unique_ptr<DocumentListView> view;
};

// A scan shows that recognition reads it, in the entry and its tooltip, wherever a drag moves it;
// the list's entries stay the paths.
TEST_F(ListViewTest, AnEntryReadByRecognitionSaysSo) {
    for (const char* p : {"/a.djvu", "/scan.djvu", "/b.djvu"}) {
        session->documents.add(QString::fromLatin1(p));
    }
    session->documents.markReadByRecognition(QStringLiteral("/scan.djvu"));
    EXPECT_EQ(texts(), (QStringList{"/a.djvu", "/scan.djvu  (OCR)", "/b.djvu"}));
    EXPECT_EQ(view->topLevelItem(1)->toolTip(0),
              "/scan.djvu\nNo text layer: it will be read by OCR (text recognition).");
    EXPECT_EQ(view->topLevelItem(0)->toolTip(0), "/a.djvu");
    // Rewriting the texts swaps the first two entries, and the OCR mark follows the path, not the
    // position.
    session->documents.setTextAt(1, QStringLiteral("/scan.djvu"));
    session->documents.setTextAt(2, QStringLiteral("/a.djvu"));
    EXPECT_EQ(texts(), (QStringList{"/scan.djvu  (OCR)", "/a.djvu", "/b.djvu"}));
    EXPECT_EQ(session->documents.entries(), (QStringList{"/scan.djvu", "/a.djvu", "/b.djvu"}));
    session->documents.clear();
    session->documents.add(QStringLiteral("/scan.djvu"));
    EXPECT_EQ(texts(), QStringList{"/scan.djvu"}) << "a new list knows nothing of it";
}

TEST_F(ListViewTest, DoubleClickRemovesTheSelectedEntryUnlessTheBusyCursorShows) {
    for (const char* p : {"/a", "/b", "/c"}) {
        session->documents.add(QString::fromLatin1(p));
    }
    // Press and release first select the second entry, so the double-clicks then act on a selected
    // entry.
    mouse(QEvent::MouseButtonPress, centreOf(2));
    mouse(QEvent::MouseButtonRelease, centreOf(2), Qt::NoButton);
    session->state.setBusy(true);
    mouse(QEvent::MouseButtonDblClick, centreOf(2));
    EXPECT_EQ(texts(), (QStringList{"/a", "/b", "/c"}));
    session->state.setBusy(false);
    mouse(QEvent::MouseButtonDblClick, centreOf(2));
    EXPECT_EQ(texts(), (QStringList{"/a", "/c"}));
    EXPECT_EQ(session->documents.entries(), (QStringList{"/a", "/c"}));
}

TEST_F(ListViewTest, DraggingMovesTheEntryAndKeepsItSelected) {
    for (const char* p : {"/1", "/2", "/3", "/4", "/5"}) {
        session->documents.add(QString::fromLatin1(p));
    }
    mouse(QEvent::MouseButtonPress, centreOf(1));
    // The closed hand appears on the press, before any move.
    EXPECT_EQ(view->cursor().shape(), Qt::ClosedHandCursor);
    // Each move over the next entry carries the pressed one down a place, so /1 ends fourth and
    // stays current, and the selection number becomes 4.
    for (int over : {2, 3, 4}) {
        mouse(QEvent::MouseMove, centreOf(over));
    }
    mouse(QEvent::MouseButtonRelease, centreOf(4), Qt::NoButton);
    EXPECT_EQ(texts(), (QStringList{"/2", "/3", "/4", "/1", "/5"}));
    EXPECT_EQ(view->currentItem()->text(0), "/1");
    EXPECT_EQ(session->documents.selected(), 4);
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ListViewTest, ADragNearTheViewportsBottomEdgeScrolls) {
    for (int i = 1; i <= 40; ++i) {
        session->documents.add(QStringLiteral("/%1").arg(i));
    }
    QApplication::processEvents();
    ASSERT_EQ(view->verticalScrollBar()->value(), 0);
    // Drag onto the entry at the bottom edge of the viewport: the list shows the one below it.
    const QPoint bottom(20, view->viewport()->height() - 2);
    // This is the 1-based position of that bottom entry, and the drag starts from the entry above
    // it.
    const int under = view->indexOfTopLevelItem(view->itemAt(bottom)) + 1;
    ASSERT_GT(under, 1);
    mouse(QEvent::MouseButtonPress, centreOf(under - 1));
    mouse(QEvent::MouseMove, bottom);
    mouse(QEvent::MouseButtonRelease, bottom, Qt::NoButton);
    // The dragged entry, once at under - 1, now sits at under, and the list has scrolled.
    EXPECT_EQ(session->documents.textAt(under), QStringLiteral("/%1").arg(under - 1));
    EXPECT_GT(view->verticalScrollBar()->value(), 0);
}

TEST_F(ListViewTest, DropsOfFilesAreTakenAndOtherDragsRefused) {
    const QString file = writeFile(QStringLiteral("d/book.djvu"), "x");
    QMimeData text;
    text.setText(QStringLiteral("just words"));
    // Plain text is refused at drag-enter, so no drop would follow it.
    QDragEnterEvent refuse(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &refuse);
    EXPECT_FALSE(refuse.isAccepted());

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &drop);
    // The drop is looked into off the window's thread.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !filling->busy(); }, 60000));
    EXPECT_EQ(texts(), QStringList{file});
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(ListViewTest, KeysAndClicksActOnOneSelectionAndThePreviewFollowsIt) {
    const QStringList words{"Alpha page", "Bravo page", "Charlie page"};
    QStringList docs;
    for (const QString& word : words) {
        // Each document is named by its word's first letter and holds that word as its only page
        // text.
        docs << makeDocument(word.left(1) + QStringLiteral(".djvu"), {word});
        session->documents.add(docs.last());
    }
    mouse(QEvent::MouseButtonPress, centreOf(1));
    mouse(QEvent::MouseButtonRelease, centreOf(1), Qt::NoButton);
    settle();
    EXPECT_TRUE(session->preview.text().startsWith("Alpha page"));
    // Arrow keys move the single selection and its 1-based number together.
    QTest::keyClick(view.get(), Qt::Key_Down);
    EXPECT_EQ(session->documents.selected(), 2);
    EXPECT_EQ(view->currentItem()->text(0), docs[1]);
    settle();
    EXPECT_TRUE(session->preview.text().startsWith("Bravo page"));
    // Delete removes the selected entry, and the preview is emptied at once.
    QTest::keyClick(view.get(), Qt::Key_Delete);
    EXPECT_EQ(session->documents.entries(), (QStringList{docs[0], docs[2]}));
    EXPECT_EQ(session->preview.text(), "") << "the removed entry's preview is gone";
    QTest::keyClick(view.get(), Qt::Key_Home);
    settle();
    EXPECT_TRUE(session->preview.text().startsWith("Alpha page"));
    QTest::keyClick(view.get(), Qt::Key_End);
    settle();
    EXPECT_TRUE(session->preview.text().startsWith("Charlie page"));
    // After Up selects the first remaining entry, the double-click on it leaves only the third
    // document.
    QTest::keyClick(view.get(), Qt::Key_Up);
    settle();
    mouse(QEvent::MouseButtonDblClick, centreOf(1));
    EXPECT_EQ(session->documents.entries(), QStringList{docs[2]});
    EXPECT_EQ(session->preview.text(), "");
}

TEST_F(ListViewTest, AClickPreviewsTheEntry) {
    // Clicking reads the preview while events keep running, so settle waits for it.
    const QString doc = path(QStringLiteral("p.djvu"));
    test::MakeDjvu(doc, {QStringLiteral("Preview me")});
    session->documents.add(doc);
    mouse(QEvent::MouseButtonPress, centreOf(1));
    mouse(QEvent::MouseButtonRelease, centreOf(1), Qt::NoButton);
    settle();
    EXPECT_TRUE(session->preview.text().startsWith("Preview me"));
}

// A tap: its release, and a second click's, are already waiting when the press is handled. The
// preview is read meanwhile, so they are handled after the press, never inside it: moving over
// the list with no button held moves nothing, and a double-click never removes another entry
// than the one it selected.
TEST_F(ListViewTest, AQuickClickLeavesNothingDraggingAndADoubleClickTakesItsOwnEntry) {
    QStringList docs;
    for (const char* name : {"a.djvu", "b.djvu", "c.djvu"}) {
        docs << makeDocument(QString::fromLatin1(name), {QStringLiteral("A page to preview.")});
        session->documents.add(docs.last());
    }
    // Posts a mouse event to the viewport's queue instead of sending it, so it waits until events
    // are next processed.
    const auto queue = [this](QEvent::Type type, int position, Qt::MouseButtons buttons) {
        const QPoint at = centreOf(position);
        QCoreApplication::postEvent(view->viewport(),
                                    new QMouseEvent(type, at, view->viewport()->mapToGlobal(at),
                                                    Qt::LeftButton, buttons, Qt::NoModifier));
    };
    // The release is queued before the press is sent, so it is pending while the press reads the
    // preview; processEvents then delivers it after the press returns.
    queue(QEvent::MouseButtonRelease, 1, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, centreOf(1));
    QCoreApplication::processEvents();
    settle();
    // Moves with no button held must not drag, even though a press was seen.
    for (int over : {2, 3}) {
        mouse(QEvent::MouseMove, centreOf(over), Qt::NoButton);
    }
    EXPECT_EQ(session->documents.entries(), docs) << "the list moved with no button held";
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);

    // The second entry is selected first, so a double-click that acted on the selection would
    // remove docs[1].
    session->documents.select(2);
    settle();
    // A whole second click, with its double-click, is queued behind the first press's release.
    queue(QEvent::MouseButtonRelease, 1, Qt::NoButton);
    queue(QEvent::MouseButtonPress, 1, Qt::LeftButton);
    queue(QEvent::MouseButtonDblClick, 1, Qt::LeftButton);
    queue(QEvent::MouseButtonRelease, 1, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, centreOf(1));
    QCoreApplication::processEvents();
    settle();
    EXPECT_TRUE(session->documents.entries().contains(docs[1])) << "another entry was removed";
    // The entries after the first must still be docs[1] and docs[2] in order; the failure message
    // prints the whole list.
    EXPECT_EQ(session->documents.entries().mid(1), (QStringList{docs[1], docs[2]}))
        << session->documents.entries().join(u' ').toStdString();
}

// Moves of the pointer reorder only with the button held and past the desktop's drag distance;
// a double-click removes the entry under the pointer, whichever was selected before.
TEST_F(ListViewTest, OnlyAHeldButtonPastTheDragDistanceMovesAndADoubleClickTakesTheEntryUnderIt) {
    for (const char* p : {"/1", "/2", "/3"}) {
        session->documents.add(QString::fromLatin1(p));
    }
    const QStringList start{"/1", "/2", "/3"};
    mouse(QEvent::MouseButtonPress, centreOf(1));
    // A press that wobbles less than the drag distance onto the next entry's edge moves nothing.
    const QRect first = view->visualItemRect(view->topLevelItem(0));
    // Half the drag distance, and at least one pixel, stays under the threshold.
    const int wobble = std::max(1, QApplication::startDragDistance() / 2);
    const QPoint edge(first.center().x(), first.bottom() + 1);
    // The edge check runs only where the next entry's top lies within the drag distance of the
    // centre, which depends on row height.
    if ((edge - centreOf(1)).manhattanLength() < QApplication::startDragDistance()) {
        mouse(QEvent::MouseMove, edge);
        EXPECT_EQ(texts(), start) << "a wobble within the drag distance moved the entry";
    }
    mouse(QEvent::MouseMove, centreOf(1) + QPoint(wobble, 0));
    EXPECT_EQ(texts(), start);
    // The release went astray: a move with no button held ends the drag instead of moving.
    mouse(QEvent::MouseMove, centreOf(3), Qt::NoButton);
    mouse(QEvent::MouseMove, centreOf(2), Qt::NoButton);
    EXPECT_EQ(texts(), start);
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);

    session->documents.select(2);
    settle();
    // With the second entry selected, a double-click on the third removes the third.
    mouse(QEvent::MouseButtonDblClick, centreOf(3));
    EXPECT_EQ(session->documents.entries(), (QStringList{"/1", "/2"})) << "not the selected one";
    // Below the last entry the double-click finds no item.
    mouse(QEvent::MouseButtonDblClick, QPoint(5, view->viewport()->height() - 2));
    EXPECT_EQ(session->documents.count(), 2) << "a double-click below the entries removes none";
}

}  // namespace
}  // namespace pv
