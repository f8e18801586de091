#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "core/run_state.h"
#include "core/stop_request.h"

namespace pv {

class BackgroundWork;
class DocumentList;
class Host;

// "Add DjVu File(s)", "Add All DjVu File(s) In Folder" and "Load Sample/Example Files" without
// holding the window: a handler fills a copy of the list on a thread of its own (a folder walk,
// the documents' facts, the checks that read each one), its dialogs and messages passed to the
// window's host; the list then takes what the copy gained. The busy cursor shows meanwhile, and
// one fill goes at a time.
class ListFilling : public QObject {
    Q_OBJECT
  public:
    // What a fill does with the copy; `state` is the copy's busy cursor; once `stop` is
    // requested (the window goes), the tool at work is ended and RunStopped thrown.
    using Handler = std::function<void(DocumentList& copy, Host& host, RunState& state,
                                       const StopRequest& stop)>;

    ListFilling(DocumentList& documents, Host& host, RunState& state);
    // A fill under way is stopped and waited for; what it found is not taken.
    ~ListFilling() override;

    // Starts `handler`; false, doing nothing, while another fill is under way.
    bool start(Handler handler);
    bool busy() const;

  signals:
    // A fill began, or ended.
    void busyChanged(bool on);
    // The list took what the last fill found.
    void finished();

  private:
    DocumentList& documents_;
    Host& host_;
    RunState& state_;
    StopRequest stop_;
    std::unique_ptr<DocumentList> copy_;
    int started_ = 0;
    std::unique_ptr<BackgroundWork> work_;
};

}  // namespace pv
