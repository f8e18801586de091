/*
 * Shows the DocumentList as a one-column tree and turns clicks, drags, keys and dropped files into
 * requests on that list. The list's changed and selectionChanged signals redraw the rows, so the
 * rows are rebuilt from the model instead of being edited here. Positions passed to the model are
 * 1-based, with 0 meaning no entry. ConnectListView wires the removal, preview and dropped-file
 * handlers to a session.
 */
#include "gui/document_list_view.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalBlocker>

#include "core/run_state.h"
#include "library/document_adding.h"
#include "library/list_editing.h"
#include "library/list_filling.h"
#include "library/selection_preview.h"
#include "session/session.h"

namespace pv {

DocumentListView::DocumentListView(DocumentList& documents, const QString& programFolder)
    : documents_(documents), drag_(documents), dragCursor_(Qt::ClosedHandCursor) {
    setObjectName(QStringLiteral("documentList"));
    setRootIsDecorated(false);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);  // entries are never offered to other programs
    setAcceptDrops(true);
    setMouseTracking(true);
    // The closed hand stays the drag cursor unless drag.ico in the program folder loads.
    const QPixmap image(programFolder + QStringLiteral("/drag.ico"));
    if (!image.isNull()) {
        dragCursor_ = QCursor(image);
    }
    connect(&documents_, &DocumentList::changed, this, &DocumentListView::showEntries);
    connect(&documents_, &DocumentList::selectionChanged, this, &DocumentListView::showSelection);
    // The arrow keys (and any other move of the current row) select as a click does.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (current != nullptr) {
            // indexOfTopLevelItem counts from 0, so the first row selects position 1.
            documents_.select(indexOfTopLevelItem(current) + 1);
        }
    });
}

QSize DocumentListView::minimumSizeHint() const {
    constexpr int kRowsShown = 5;
    // Leaves room for five rows at line spacing plus 4 pixels, the header, both frame edges and a
    // horizontal scroll bar; with 16-pixel spacing, the rows alone take 5 × 20 = 100 pixels.
    const int row = fontMetrics().lineSpacing() + 4;
    const int height = header()->sizeHint().height() + kRowsShown * row + 2 * frameWidth() +
                       horizontalScrollBar()->sizeHint().height();
    return {QTreeWidget::minimumSizeHint().width(), height};
}

int DocumentListView::edgeZone() const {
    // The edge zone is one row high, or one font line when row 0 gives no positive height hint, as
    // on an empty list.
    const int row = sizeHintForRow(0);
    return row > 0 ? row : fontMetrics().height();
}

int DocumentListView::positionAt(const QPoint& point) const {
    const QTreeWidgetItem* item = itemAt(point);
    // Empty space below the rows gives 0.
    return item != nullptr ? indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) + 1 : 0;
}

void DocumentListView::showEntries() {
    const QStringList& entries = documents_.entries();
    // Signals are blocked so that rebuilding and reselecting rows does not emit currentItemChanged
    // back into documents_.select.
    const QSignalBlocker quiet(this);
    // Surplus rows are deleted from the end and the remaining ones are reused with new text, so a
    // list of 5 rows that becomes 3 loses rows 4 and 5.
    while (topLevelItemCount() > entries.size()) {
        delete takeTopLevelItem(topLevelItemCount() - 1);
    }
    for (int i = 0; i < entries.size(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        if (item == nullptr) {
            item = new QTreeWidgetItem(this);
        }
        // The entry stays the path; only what is shown says that recognition reads it.
        if (documents_.readByRecognition(entries[i])) {
            item->setText(0, entries[i] + QString::fromLatin1(kReadByRecognitionSuffix));
            item->setToolTip(0, entries[i] + QStringLiteral("\nNo text layer: it will be read by "
                                                            "OCR (text recognition)."));
        } else {
            item->setText(0, entries[i]);
            item->setToolTip(0, entries[i]);
        }
    }
    // The selection is set again because reused rows may now hold other entries.
    showSelection(documents_.selected());
}

void DocumentListView::showSelection(int position) {
    const QSignalBlocker quiet(this);
    // Position 0, or a position past the last row, clears the selection without choosing a row.
    QTreeWidgetItem* item = position > 0 ? topLevelItem(position - 1) : nullptr;
    clearSelection();
    if (item != nullptr) {
        setCurrentItem(item);
        item->setSelected(true);
    }
}

void DocumentListView::mousePressEvent(QMouseEvent* event) {
    // The entry under the pointer is selected even during a run, so selection still follows
    // clicks.
    const int position = positionAt(event->position().toPoint());
    if (position > 0) {
        documents_.select(position);
    }
    // A run converts the list as it stood at the start; still, it shows that list unchanged.
    if (runState_ != nullptr && runState_->converting()) {
        // During a run no drag starts and the cursor keeps its shape.
        event->accept();
        return;
    }
    if (position > 0) {
        setCursor(dragCursor_);
        drag_.itemClick(position);
    }
    drag_.pressed();
    // The press point is kept for measuring the drag distance, and moving_ is reset so that each
    // press must cross the threshold again.
    pressedAt_ = event->position().toPoint();
    moving_ = false;
    event->accept();
}

void DocumentListView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // An entry moves only with the button held and once the pointer went the desktop's drag
    // distance; a release that went astray ends what it left behind.
    if (!(event->buttons() & Qt::LeftButton)) {
        if (drag_.active()) {
            drag_.mouseUp();
            unsetCursor();
        }
        event->accept();
        return;
    }
    // Once the threshold is crossed, moving_ stays set until the next press. With a drag distance
    // of 10, a move of 6 right and 4 down starts the drag.
    moving_ =
        moving_ || (point - pressedAt_).manhattanLength() >= QApplication::startDragDistance();
    if (!moving_) {
        event->accept();
        return;
    }
    ListDrag::Edge edge = ListDrag::Edge::None;
    // Being within one edge zone of the top or bottom of the viewport is passed to drag_ as an
    // edge.
    if (point.y() < edgeZone()) {
        edge = ListDrag::Edge::Top;
    } else if (point.y() > viewport()->height() - edgeZone()) {
        edge = ListDrag::Edge::Bottom;
    }
    // drag_ answers with a position to scroll into view, or 0 for none.
    const int show = drag_.moved(positionAt(point), edge);
    if (show > 0) {
        scrollToItem(topLevelItem(show - 1));
    }
    event->accept();
}

void DocumentListView::mouseReleaseEvent(QMouseEvent* event) {
    // A release ends any drag and restores the cursor even when no drag was under way.
    drag_.mouseUp();
    unsetCursor();
    event->accept();
}

void DocumentListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // It acts on the entry under the pointer, whatever was selected before; on none, it does
    // nothing.
    const int position = positionAt(event->position().toPoint());
    if (position > 0) {
        documents_.select(position);
        emit entryDoubleClicked();
    }
    event->accept();
}

void DocumentListView::keyPressEvent(QKeyEvent* event) {
    // Delete and Backspace ask for removal instead of changing the list here; every other key, the
    // arrows included, keeps the tree's own behaviour.
    if (event->matches(QKeySequence::Delete) || event->key() == Qt::Key_Backspace) {
        emit removalAsked();
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void DocumentListView::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags that carry local files are accepted while hovering.
    if (event->mimeData()->hasUrls() && CarriesLocalFiles(event->mimeData()->urls())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void DocumentListView::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls() && CarriesLocalFiles(event->mimeData()->urls())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void DocumentListView::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    // The URLs are passed on as they came; adding them is left to whoever connects urlsDropped.
    emit urlsDropped(event->mimeData()->urls());
    event->acceptProposedAction();
}

void ConnectListView(DocumentListView& view, Session& session, ListFilling& filling) {
    Session& s = session;
    // The preview helper is parented to the view, so it is destroyed with the view.
    new SelectionPreview(s.documents, s.readability, s.preview, s.host, s.state, &view);
    view.setRunState(&s.state);
    for (const auto signal :
         {&DocumentListView::entryDoubleClicked, &DocumentListView::removalAsked}) {
        // Double-clicking an entry and pressing Delete both remove the selected entry; a
        // double-click has already selected the entry under the pointer.
        QObject::connect(&view, signal, &view, [&s] { RemoveSelectedEntry(s.documents, s.state); });
    }
    // A dropped folder is walked, and indirect documents read, off the window's thread.
    QObject::connect(
        &view, &DocumentListView::urlsDropped, &view, [&s, &filling](const QList<QUrl>& urls) {
            // The URLs are copied into the task, so the task does not depend on the handler's
            // argument after the handler returns; entries are added to the copy of the list that
            // filling hands it, and the session's temp folder is passed along to AddDroppedUrls.
            filling.start(
                [&s, urls](DocumentList& copy, Host& host, RunState&, const StopRequest&) {
                    AddDroppedUrls(copy, host, urls, s.paths.tempFolder);
                });
        });
}

}  // namespace pv
