#pragma once

#include <QString>

#include <utility>
#include "base/run_and_wait.h"

namespace pv {

class DocumentList;
class Host;
class PreviewText;
class ProgressModel;
class RunState;
class WorkFolder;

// Where the preview and the checks put a document's text: <temp>/<base name>.txt.
QString CheckTextFile(const QString& tempFolder, const QString& document);

// Extracts documents' text into the working folder to show it in the preview box or to check
// that there is any. Its waits show on the progress bar; the hourglass shows while it works.
class ReadabilityCheck {
  public:
    ReadabilityCheck(Host& host, ProgressModel& progress, RunState& state, QString tempFolder)
        : host_(host), progress_(progress), state_(state), tempFolder_(std::move(tempFolder)) {}

    // A click in the list: shows the selected document's extracted text in the preview box.
    void showPreview(const DocumentList& documents, PreviewText& preview);
    // Reports a document whose extracted text is shorter than 10 bytes. The list is not changed
    // and the text file is always deleted.
    void check(const QString& document);
    // The same check for every entry, in list order, one message per unreadable document.
    void checkAll(const DocumentList& documents);

  private:
    // The document's text into `text` in `work`; throws when the folder could not be made.
    void extract(const WorkFolder& work, const QString& document, const QString& text);

    Host& host_;
    ProgressModel& progress_;
    RunState& state_;
    QString tempFolder_;
};

// "Why is this 'Preview' here?"
void ExplainPreview(Host& host);

QString UnreadableMessage(const QString& document);
QString PreviewExplanation();

}  // namespace pv
