#pragma once

#include <QString>
#include <QStringList>

#include "frame/run_and_wait.h"

namespace pv {

class MainFormModel;

// What a run left behind: the MP3 files it wrote, and each document (or result) that produced
// none, with the reason.
struct RunOutcome {
    bool ran = false;  // false when the run refused to start
    QStringList produced;
    QStringList notProduced;
    bool complete() const { return ran && notProduced.isEmpty(); }
};

// "Start Converting": walks the document list and turns each document into an MP3 file (or all
// of them into Joined.mp3), beside the documents or in the output folder, showing progress on the
// model's bar. The window and the command line both run it.
class ConversionRun {
  public:
    explicit ConversionRun(MainFormModel& model) : m_(model) {}

    RunOutcome PushButton2_Click();

    static QString DoneMessage(const QStringList& notProduced);

  private:
    void eachDocumentMode();
    void allInOneMode();
    // Shows document `row` on the bar; false when the document is gone.
    bool beginDocument(int row, const QString& document, bool repaint);
    // Extracts a document's text; false when it holds nothing to speak.
    bool extract(const QString& document, const QString& text);
    // Converts T/output.txt into `result` and records whether the MP3 was written.
    void convertInto(const QString& result, const QString& what);
    // Cuts, speaks, encodes and joins T/output.txt into `result`.
    void convertText(const QString& result);
    WaitProgress toolProgress();
    void finish();

    QString temp(const QString& name) const;
    QString resultPathFor(const QString& document, const QString& fileName) const;
    bool wouldOverwriteADocument(const QString& result) const;
    void setDocumentText(const QString& document);
    void advance();
    void showProgressValue(int row);
    void waitUntilListed(const QString& path);
    void notProduced(const QString& what, const QString& why);

    MainFormModel& m_;
    RunOutcome outcome_;
    int tick_ = 0;
    int row_ = 0;  // the document whose progress form is shown; 0: the list's form
    bool listForm_ = false;
};

}  // namespace pv
