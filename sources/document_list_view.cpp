/*
 * Shows a DocumentList in a one-column tree widget and passes mouse input to the list's drag and
 * click handlers. The model holds the entries: its changed and selectionChanged signals rebuild
 * the rows and the selection while the widget's own signals are blocked. A press selects in the
 * model and starts a drag with a hand cursor, and a move near the top or bottom edge tells the
 * drag so it can scroll. Dropped local files and folders are added through AddDroppedUrls.
 */
#include "sources/document_list_view.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QSignalBlocker>

#include "frame/main_form_model.h"
#include "sources/document_adding.h"
#include "sources/list_editing.h"
#include "sources/text_checks.h"

namespace pv {

DocumentListView::DocumentListView(MainFormModel& model, const QString& programFolder)
    : model_(model), drag_(model.documents), dragCursor_(Qt::ClosedHandCursor) {
    setObjectName(QStringLiteral("ListView1"));
    setRootIsDecorated(false);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);  // entries are never offered to other programs
    setAcceptDrops(true);
    setMouseTracking(true);
    // A missing or unreadable drag.ico leaves the closed-hand cursor in place.
    const QPixmap image(programFolder + QStringLiteral("/drag.ico"));
    if (!image.isNull()) {
        dragCursor_ = QCursor(image);
    }
    connect(&model_.documents, &DocumentList::changed, this, &DocumentListView::showEntries);
    connect(&model_.documents, &DocumentList::selectionChanged, this,
            &DocumentListView::showSelection);
}

int DocumentListView::edgeZone() const {
    // One row high, or the font's height when no row size is known, as in an empty list.
    const int row = sizeHintForRow(0);
    return row > 0 ? row : fontMetrics().height();
}

int DocumentListView::positionAt(const QPoint& point) const {
    const QTreeWidgetItem* item = itemAt(point);
    // Rows count from 1 to match the list, and 0 means no row lies under the point.
    return item != nullptr ? indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) + 1 : 0;
}

void DocumentListView::showEntries() {
    const QStringList& entries = model_.documents.entries();
    // Blocked so that rebuilding the rows raises none of the widget's own selection signals.
    const QSignalBlocker quiet(this);
    // Surplus rows are deleted from the end, while the rest are reused and retitled; rows missing
    // at the end are appended.
    while (topLevelItemCount() > entries.size()) {
        delete takeTopLevelItem(topLevelItemCount() - 1);
    }
    for (int i = 0; i < entries.size(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        if (item == nullptr) {
            item = new QTreeWidgetItem(this);
        }
        item->setText(0, entries[i]);
    }
    // The selection is set again, since rows were reused or removed.
    showSelection(model_.documents.selected());
}

void DocumentListView::showSelection(int position) {
    const QSignalBlocker quiet(this);
    QTreeWidgetItem* item = position > 0 ? topLevelItem(position - 1) : nullptr;
    clearSelection();
    if (item != nullptr) {
        setCurrentItem(item);
        item->setSelected(true);
    }
}

void DocumentListView::mousePressEvent(QMouseEvent* event) {
    // A press on empty space selects nothing, but the drag still hears of it and the click handler
    // still runs.
    const int position = positionAt(event->position().toPoint());
    if (position > 0) {
        model_.documents.select(position);
        setCursor(dragCursor_);
        drag_.itemClick(position);
    }
    drag_.mouseDown();
    ListView1_Click(model_);
    event->accept();
}

void DocumentListView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    ListDrag::Edge edge = ListDrag::Edge::None;
    // Within one edge zone of the top or bottom, the drag is told which edge the pointer is on.
    if (point.y() < edgeZone()) {
        edge = ListDrag::Edge::Top;
    } else if (point.y() > viewport()->height() - edgeZone()) {
        edge = ListDrag::Edge::Bottom;
    }
    // A positive answer is a 1-based row to bring into view.
    const int show = drag_.mouseMove(positionAt(point), edge);
    if (show > 0) {
        scrollToItem(topLevelItem(show - 1));
    }
    event->accept();
}

void DocumentListView::mouseReleaseEvent(QMouseEvent* event) {
    drag_.mouseUp();
    unsetCursor();
    event->accept();
}

void DocumentListView::mouseDoubleClickEvent(QMouseEvent* event) {
    ListView1_DblClick(model_);
    event->accept();
}

void DocumentListView::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags carrying at least one local file are accepted; a drag of web links alone is
    // refused.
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
    // Any link that is not a local file is skipped inside AddDroppedUrls.
    AddDroppedUrls(model_, event->mimeData()->urls());
    event->acceptProposedAction();
}

}  // namespace pv
