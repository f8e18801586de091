#pragma once

#include <QObject>

#include "documents/document_list.h"

namespace pv {

class PreviewText;
class ReadabilityCheck;

// Keeps the preview on the selected entry, however it was selected (a click, the arrow keys, a
// drag): a newly selected document is previewed once, and the preview empties when no entry is
// selected (the selected one was removed, or the list cleared).
class SelectionPreview : public QObject {
    Q_OBJECT
  public:
    SelectionPreview(DocumentList& documents, ReadabilityCheck& readability, PreviewText& preview,
                     QObject* parent = nullptr);

  private:
    void follow();

    DocumentList& documents_;
    ReadabilityCheck& readability_;
    PreviewText& preview_;
    QString shown_;         // the path previewed; a drag moves the selection over the same path
    bool busy_ = false;     // a preview is being extracted (events are pumped meanwhile)
    bool pending_ = false;  // the selection moved during it
};

}  // namespace pv
