#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <utility>

#include "book/scan_reading.h"
#include "core/file_probe.h"
#include "core/run_and_wait.h"

namespace pv {

class DocumentList;
class Host;
class PreviewText;
class ProgressModel;
class RunState;
class StopRequest;
class WorkFolder;

// Where the preview and the checks put a document's text: <temp>/<base name>.txt.
QString CheckTextFile(const QString& tempFolder, const QString& document);

// Extracts documents' text into the working folder to show it in the preview box or to check
// that there is any. A document without text is a scan: its first pages are recognised (OCR)
// unless scans are not to be read. Its waits show on the progress bar; the busy cursor shows while
// it works.
class ReadabilityCheck {
  public:
    enum class Verdict { Readable, ByRecognition, Unreadable };

    ReadabilityCheck(Host& host, ProgressModel& progress, RunState& state, QString tempFolder)
        : host_(host), progress_(progress), state_(state), tempFolder_(std::move(tempFolder)) {}

    // Where the checks, and what adds documents before them, keep their working files.
    const QString& workFolder() const { return tempFolder_; }

    void setScanReading(ScanReading reading) { scans_ = std::move(reading); }

    // A click in the list: what the preview box shows of `document`, its extracted text; for a
    // scan, the recognised text of its first page that has any (and then the list learns it is
    // one: see SelectionPreview). Read with `host` alone and no waits on the bar, so it may run
    // on a thread of its own. `meanwhile` hears a text to show while a scan is
    // recognised. `scansWanted`: whether a page without text is recognised. Once `stop` is
    // requested it ends its tool and throws RunStopped.
    struct Preview {
        QString text;
        bool byRecognition = false;  // the text is a recognised page's
    };
    Preview readPreview(Host& host, const QString& document, bool scansWanted,
                        const std::function<void(const QString&)>& meanwhile,
                        const StopRequest* stop = nullptr) const;
    // A file the preview may read: there, a regular file, and not hidden.
    static bool Previewable(const QString& path);
    // Whether pages without text are read by recognition now.
    bool scansWanted() const { return scans_.wanted(); }
    // Reports a document whose extracted text is shorter than 10 bytes: a scan that will be
    // read by recognition, one that recognition cannot read either, or one that cannot be read
    // at all. The list is not changed and the text file is always deleted.
    Verdict check(const QString& document);
    // The same telling `host`, its waits as `wait` says (shown on its bar, ended by its stop).
    Verdict check(const QString& document, Host& host, const WaitProgress& wait);
    // The same check for every entry, in list order, one message per document without text;
    // the list learns which are read by recognition.
    void checkAll(DocumentList& documents);
    // The same telling `host` and showing the busy cursor with `state`, its waits as `wait`
    // says, for work on a thread of its own: once its stop is requested, RunStopped is thrown.
    void checkAll(DocumentList& documents, Host& host, RunState& state,
                  const WaitProgress& wait = {});

  private:
    // The document's text into `text` in `work`; throws when the folder could not be made.
    static void extract(Host& host, const WaitProgress& wait, const WorkFolder& work,
                        const QString& document, const QString& text);
    static void Extract(Host& host, const WorkFolder& work, const QString& document,
                        const QString& text, const WaitProgress& progress);
    // The first scanned pages of a document without text, recognised; nothing when scans are not
    // read.
    ScanSample recogniseSample(Host& host, const WaitProgress& wait, const WorkFolder& work,
                               const QString& document);
    Verdict checkAgain(const QString& document, Host& host, const WaitProgress& wait);

    // What the last check of each document found, and the state of the file it found it in.
    struct Checked {
        FileStamp stamp;
        bool scansWanted = false;
        Verdict verdict = Verdict::Readable;
        QString message;  // given again when the document is checked again unchanged
    };
    QHash<QString, Checked> checked_;
    QString lastMessage_;  // the message the last check gave; "" for none

    Host& host_;
    ProgressModel& progress_;
    RunState& state_;
    QString tempFolder_;
    ScanReading scans_;
};

// "Why is this 'Preview' here?"
void ExplainPreview(Host& host);

QString UnreadableMessage(const QString& document);
// A document without text that recognition reads, or cannot read: blank pages (`pagesTried` of
// them), or the recognition program failed (`failure`).
QString ReadByRecognitionMessage(const QString& document);
QString BlankScanMessage(const QString& document, int pagesTried);
QString FailedRecognitionMessage(const QString& document, const QString& failure);
QString PreviewExplanation();

}  // namespace pv
