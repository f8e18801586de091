#pragma once

#include <QString>

#include "core/run_and_wait.h"

namespace pv {

class Host;
class Procedure;
class ProgressModel;
class StopRequest;
class WorkFolder;

// What every stage of a run works with: the host, the run's guard and working folder, its limits,
// and the progress texts and shares it shows.
class RunFrame {
  public:
    RunFrame(Host& host, ProgressModel& progress, const StopRequest& stop, int documentCount)
        : host(host), progress(progress), stop(stop), documentCount(documentCount) {}

    Host& host;
    ProgressModel& progress;
    const StopRequest& stop;
    const int documentCount;
    Procedure* proc = nullptr;   // the guard of the run under way
    WorkFolder* work = nullptr;  // its working folder
    int stallSeconds = 0;        // how long a tool may make no progress
    int jobs = 1;                // encoders and speakers at once

    // A file of that name in the working folder.
    QString temp(const QString& name) const;
    // Pumps events; throws RunStopped once a stop was requested.
    void pump();
    WaitProgress toolProgress(const QString& outputFile) const;
    // Waits a moment for a file a tool just wrote to be listed.
    static void WaitUntilListed(const QString& path);

    // The progress texts: "Processing: a.djvu", then "Processing file 1 of 2.. … 1", 2, 3 …
    // (the list's form, "Processing files.", while a joined result is made).
    void setRow(int row) {
        row_ = row;
        readingWeight_ = 0;
    }
    void restartTicks() { tick_ = 0; }
    void setDocumentText(const QString& document);
    void advance();
    void useListForm() { listForm_ = true; }
    void joining() { joining_ = true; }
    // `ofResult` of the speaking of the result being made is done.
    void showShare(double ofResult);
    // Of the document under way, reading takes `weight` of the work (recognition is slow), so the
    // bar moves while it is read; `ofReading` of that is done.
    void setReadingWeight(double weight) { readingWeight_ = joining_ ? 0 : weight; }
    void showReading(double ofReading);
    // The wait of the recognition program writing `part`: the pages it finished (each ends with
    // a form feed), counted after `before` of `total` pages, show as the phase and on the bar.
    WaitProgress recognitionProgress(const QString& part, int before, int total);
    void showProgressValue(int row);

  private:
    int tick_ = 0;
    int row_ = 0;  // the document whose progress form is shown; 0: the list's form
    bool listForm_ = false;
    bool joining_ = false;  // all documents into one result
    double readingWeight_ = 0;
    void showOfDocument(double ofResult);
};

}  // namespace pv
