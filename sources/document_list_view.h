#pragma once

#include <QTreeWidget>

#include "sources/list_drag.h"

namespace pv {

class MainFormModel;

// ListView1: shows the document list and turns mouse and drop events into the list's behaviour
// (preview on click, removal on double-click, reordering by dragging, files dropped in).
class DocumentListView : public QTreeWidget {
    Q_OBJECT
  public:
    DocumentListView(MainFormModel& model, const QString& programFolder);

    // How close to the top or bottom of the viewport a drag scrolls the list.
    int edgeZone() const;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    int positionAt(const QPoint& point) const;
    void showEntries();
    void showSelection(int position);

    MainFormModel& model_;
    ListDrag drag_;
    QCursor dragCursor_;
};

}  // namespace pv
