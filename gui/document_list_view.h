#pragma once

#include <QList>
#include <QTreeWidget>
#include <QUrl>

#include "library/list_drag.h"

namespace pv {

class RunState;
class ListFilling;
class Session;

// Shown after an entry that has no text layer and is read by recognition.
inline constexpr char kReadByRecognitionSuffix[] = "  (OCR)";

// Shows the document list and turns mouse, key and drop events into the list's behaviour:
// selecting by click or arrow keys, reordering by dragging here, and signals for what the main
// window wires (removal on double-click or Delete, files dropped in).
class DocumentListView : public QTreeWidget {
    Q_OBJECT
  public:
    DocumentListView(DocumentList& documents, const QString& programFolder);

    // While `state` says a run is under way, the list is not reordered.
    void setRunState(const RunState* state) { runState_ = state; }

    // How close to the top or bottom of the viewport a drag scrolls the list.
    int edgeZone() const;

    // Room for the header and five entries, so a small window still shows a few books.
    QSize minimumSizeHint() const override;

  signals:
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
    const RunState* runState_ = nullptr;
    QPoint pressedAt_;     // where the button went down
    bool moving_ = false;  // the pointer went the drag distance from there, button held
};

// Wires the view's double-clicks, Delete and drops to the session's list behaviour, and the
// preview to the selection.
// `filling` takes the drops.
void ConnectListView(DocumentListView& view, Session& session, ListFilling& filling);

}  // namespace pv
