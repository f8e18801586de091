#pragma once

#include <QList>
#include <QTreeWidget>
#include <QUrl>

#include "documents/list_drag.h"

namespace pv {

class Session;

// Shows the document list and turns mouse and drop events into the list's behaviour: reordering
// by dragging here, and signals for what the main window wires (preview on click, removal on
// double-click, files dropped in).
class DocumentListView : public QTreeWidget {
    Q_OBJECT
  public:
    DocumentListView(DocumentList& documents, const QString& programFolder);

    // How close to the top or bottom of the viewport a drag scrolls the list.
    int edgeZone() const;

  signals:
    void entryClicked();
    void entryDoubleClicked();
    // Delete was pressed: the selected entry goes, as on a double-click.
    void removalAsked();
    void urlsDropped(const QList<QUrl>& urls);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    int positionAt(const QPoint& point) const;
    void showEntries();
    void showSelection(int position);

    DocumentList& documents_;
    ListDrag drag_;
    QCursor dragCursor_;
};

// Wires the view's clicks, double-clicks and drops to the session's list behaviour.
void ConnectListView(DocumentListView& view, Session& session);

}  // namespace pv
