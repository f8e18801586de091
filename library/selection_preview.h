#pragma once

#include <QObject>
#include <memory>

#include "core/stop_request.h"
#include "library/document_list.h"

namespace pv {

class BackgroundWork;
class Host;
class PreviewText;
class ReadabilityCheck;
class RunState;

// Keeps the preview on the selected entry, however it was selected (a click, the arrow keys, a
// drag): a newly selected document is previewed once, and the preview empties when no entry is
// selected (the selected one was removed, or the list cleared). The text is read on a thread of
// its own, so the window goes on answering (a click's release is never handled inside its
// press); the busy cursor shows meanwhile, and a selection made meanwhile is previewed next.
class SelectionPreview : public QObject {
    Q_OBJECT
  public:
    SelectionPreview(DocumentList& documents, ReadabilityCheck& readability, PreviewText& preview,
                     Host& host, RunState& state, QObject* parent = nullptr);
    // A preview under way is ended.
    ~SelectionPreview() override;

    // A preview is being read.
    bool reading() const;

  signals:
    // The preview shows the selected document's text (or nothing, when it has none).
    void shown();

  private:
    void follow();
    void read(const QString& document);

    DocumentList& documents_;
    ReadabilityCheck& readability_;
    PreviewText& preview_;
    Host& host_;
    RunState& state_;
    QString shown_;         // the path previewed; a drag moves the selection over the same path
    bool pending_ = false;  // the selection moved while a preview was read
    StopRequest stop_;
    std::unique_ptr<BackgroundWork> work_;
};

}  // namespace pv
