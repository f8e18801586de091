#pragma once

#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "audio/audio_tags.h"
#include "audio/chapter_clock.h"
#include "book/chapter_plan.h"
#include "conversion/audio_making.h"
#include "conversion/document_shaping.h"
#include "conversion/output_options.h"
#include "conversion/result_names.h"
#include "conversion/run_outcome.h"
#include "conversion/text_options.h"
#include "core/page_ranges.h"

namespace pv {

class DocumentReading;
class ProgressModel;
class RunFrame;
class RunState;
class SpeechEngine;
class StopRequest;
struct BookInfo;
struct DocumentFacts;
struct DocumentRecord;

// What a run converts, and how it sounds: values taken when the run is made, so a run on a thread
// of its own never reads what the window changes meanwhile.
struct ConversionInputs {
    // The list's paths as they stood when the run was made: the list may change during the run.
    QStringList documents;
    OutputChoice output;
    VoiceSelection voices;
    int volume = 0;
    int rate = 0;
    PauseCounts pauses;
    int stallSeconds = 0;  // how long a tool may make no progress
    TextChoice text;
    PageRanges pages;
    // A library's root: each result goes to the output folder's copy of its document's folder
    // below it. "" for none.
    QString mirrorRoot = {};
    // Otherwise the folder each document was found under (by path), mirrored the same way; a
    // document not in it goes to the output folder itself.
    QHash<QString, QString> documentRoots = {};
};

// Whom a run reports to, and what it works with.
struct ConversionContext {
    Host& host;
    SpeechEngine& engine;
    ProgressModel& progress;
    RunState& state;
    StopRequest& stop;
    QString tempFolder;
    int jobs = 0;  // encoders and speakers at once; 0: one per core
    // Told of each MP3 file as soon as it is in place, whole.
    std::function<void(const QString& result)> produced = {};
    // Told what became of each document, as soon as it is done (one result per document mode).
    std::function<void(const DocumentRecord&)> documentDone = {};
};

// "Start Converting": walks the document list and turns each document into an MP3 file (or all
// of them into Joined.mp3), beside the documents or in the output folder, showing progress on the
// bar. The window and the command line both run it. It orders the stages: reading a document,
// shaping what is spoken (DocumentReading, DocumentShaping), speaking and encoding it into the
// result (AudioMaking). Its working files live in a folder of its own, removed when it ends.
// Every tool's exit status is checked; a result is put in place whole or not at all, and it
// replaces only its own earlier result (see ResultNames). A requested stop ends the tool at work
// and returns.
class ConversionRun {
  public:
    ConversionRun(const ConversionInputs& inputs, const ConversionContext& context);
    ~ConversionRun();

    RunOutcome start();
    // The first two stages alone: writes to `out` exactly the text each document would be
    // spoken from, after every change and the pause markup, one marked-up line a line.
    RunOutcome printText(QIODevice& out);

  private:
    // Sets up the run (guard, working folder, stages), runs `body` unless refused, and ends it;
    // the final message only when `announce`.
    RunOutcome run(const std::function<void()>& body, bool announce);
    bool refused();
    // Says once when the cache cannot be written: nothing is kept for a later run.
    void tellWhenTheCacheIsOff();
    // Shows document `row` on the bar; false when the document is gone.
    bool beginDocument(int row, const QString& document, bool repaint);
    // Reads and shapes one document into `text`, the chapters marked; `contentHash` is the
    // document's, under which its recognised pages are kept.
    ShapedDocument prepare(const QString& document, const QString& contentHash,
                           const BookInfo& info, const QList<PlannedChapter>& chapters,
                           const QString& text, PagesRead* pagesRead);
    void eachDocumentMode();
    void eachDocument(int row, const QString& document, ResultNames& names);
    void convertDocument(int row, const QString& document, const QString& wanted,
                         ResultNames& names);
    void allInOneMode();
    struct Joined;
    // Reads every document's facts and notes what the joined result is made from.
    QList<DocumentFacts> identifyJoined();
    // Reads and shapes every document into the joined result's parts.
    void joinDocuments(Joined& joined, const QList<DocumentFacts>& facts);
    void printDocuments(QIODevice& out);
    // What the fingerprint holds besides the documents.
    QString settingsText(bool joined) const;
    // An MP3 file an earlier run finished from the same documents the same way: noted as done,
    // its track number brought up to date (`track` 0: the result has none). One that holds only
    // part of its documents is not done: it is noted as incomplete against `what`, left as it
    // is, and not made again (its documents would give the same).
    bool alreadyFinished(const QString& result, const QString& fingerprint, int track,
                         int trackCount, const QString& what);
    // Converts the parts, in order, into `result`; records and returns whether the MP3 was made.
    // A name other than the wanted one is noted against `what`; `result` then says where the
    // MP3 went.
    bool convertInto(ResultTarget& result, const QString& what, const QList<SpokenPart>& parts,
                     const QString& spokenAs);
    // The name the result made from tags_.documentHash gets (see ResultNames).
    ResultTarget claimResult(ResultNames& names, const QString& wanted);
    QString resultPathFor(const QString& document, const QString& fileName) const;
    bool wouldOverwriteADocument(const QString& result) const;
    // The stages, set up and run on the frame `run` made, then the bar and cursor set back.
    void runStages(const std::function<void()>& body);
    void finish();
    void notProduced(const QString& what, const Failure& why);

    ConversionInputs in_;
    ConversionContext cx_;
    // The stages, while a run is under way.
    std::unique_ptr<RunFrame> frame_;
    std::unique_ptr<DocumentReading> reading_;
    std::unique_ptr<DocumentShaping> shaping_;
    std::unique_ptr<AudioMaking> audio_;
    RunOutcome outcome_;
    // The result being made: its tag, and where its chapters start.
    AudioTags tags_;
    ChapterClock clock_;
};

}  // namespace pv
