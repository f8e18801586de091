#pragma once

#include <QFile>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <QHash>
#include <functional>
#include <memory>

#include "base/run_and_wait.h"
#include "conversion/audio_tags.h"
#include "conversion/chapter_clock.h"
#include "conversion/chapter_plan.h"
#include "conversion/run_outcome.h"
#include "speech/voice_list.h"

namespace pv {

class DocumentList;
class EncoderPool;
class LanguageGuesser;
class OutputOptions;
class PageRanges;
class Procedure;
class ProgressModel;
class RunState;
class SettingsStore;
class SpeechEngine;
class SpeechSlider;
class StopRequest;
class TextOptions;
class VoiceList;
class WorkFolder;

// What a run converts, and how it sounds. The pause counts are read from the store.
struct ConversionInputs {
    const DocumentList& documents;
    const OutputOptions& output;
    const VoiceList& voices;
    const SpeechSlider& volume;
    const SpeechSlider& rate;
    const SettingsStore& store;
    const TextOptions& text;
    const PageRanges& pages;
};

// Whom a run reports to, and what it works with.
struct ConversionContext {
    Host& host;
    SpeechEngine& engine;
    ProgressModel& progress;
    RunState& state;
    const StopRequest& stop;
    QString tempFolder;
    int jobs = 0;  // encoders at once; 0: one per core
    // Told of each MP3 file as soon as it is in place, whole.
    std::function<void(const QString& result)> produced = {};
};

// "Start Converting": walks the document list and turns each document into an MP3 file (or all
// of them into Joined.mp3), beside the documents or in the output folder, showing progress on the
// bar. The window and the command line both run it. Its working files live in a folder of its
// own, removed when it ends. Every tool's exit status is checked; a result is put in place whole
// or not at all. A requested stop ends the tool at work and returns.
class ConversionRun {
  public:
    ConversionRun(const ConversionInputs& inputs, const ConversionContext& context)
        : in_(inputs), cx_(context) {}

    RunOutcome start();
    // The same walk without audio: writes to `out` exactly the text each document would be
    // spoken from, after every change and the pause markup, one marked-up line a line.
    RunOutcome printText(QIODevice& out);

  private:
    bool refused();
    void eachDocumentMode();
    void allInOneMode();
    // Shows document `row` on the bar; false when the document is gone.
    bool beginDocument(int row, const QString& document, bool repaint);
    // Extracts a document's text with a mark where each chapter starts; "" when it holds
    // something to speak, else why not. The chapters' titles are then those of the next marks.
    QString extract(const QString& document, const QString& text, const BookInfo& info,
                    const QList<PlannedChapter>& chapters);
    // Runs the extractor over `pages` of a document and appends its text to `out`; the number of
    // pages (form feeds) it wrote, or -1 with `failure` set.
    int extractPages(const QString& document, const QString& pages, QFile& out, QString& failure);
    // What the fingerprint holds besides the documents.
    QString settingsText(bool joined) const;
    // An MP3 file an earlier run finished from the same documents the same way: noted as done.
    bool alreadyFinished(const QString& result, const QString& fingerprint);
    // Chapter times from the encoded segments' own lengths, and the tag for `segments`.
    QByteArray finishTags(const QStringList& segments);
    // A text to speak, made ready for its voice.
    struct SpokenPart {
        QString text;
        DocumentVoice voice;
    };
    // Converts the parts, in order, into `result`; records and returns whether the MP3 was made.
    bool convertInto(const QString& result, const QString& what, const QList<SpokenPart>& parts);
    // Cuts, speaks, encodes and joins the parts into `result`; sets failure_ when it cannot.
    void convertText(const QString& result, const QList<SpokenPart>& parts);
    // The language of the document whose text is in `extracted`, and the voice for it.
    DocumentVoice chooseVoice(const QString& extracted, const BookInfo& info);
    WaitProgress toolProgress(const QString& outputFile);
    // Waits, pumping, until every segment is encoded, with the usual waiting counter.
    void waitForEncoders(EncoderPool& pool);
    void finish();
    void print(const QString& text);

    QString temp(const QString& name) const;
    QString resultPathFor(const QString& document, const QString& fileName) const;
    bool wouldOverwriteADocument(const QString& result) const;
    void setDocumentText(const QString& document);
    void advance();
    void pump();
    void showProgressValue(int row);
    // `ofResult` of the result being made is done.
    void showShare(double ofResult);
    void waitUntilListed(const QString& path);
    void notProduced(const QString& what, const QString& why);

    ConversionInputs in_;
    ConversionContext cx_;
    Procedure* proc_ = nullptr;   // the guard of the run under way
    WorkFolder* work_ = nullptr;  // its working folder
    RunOutcome outcome_;
    int tick_ = 0;
    int row_ = 0;  // the document whose progress form is shown; 0: the list's form
    bool listForm_ = false;
    bool joining_ = false;          // all documents into one result
    QIODevice* printTo_ = nullptr;  // set while printing instead of speaking
    int stallSeconds_ = 0;          // how long a tool may make no progress
    int jobs_ = 1;                  // encoders at once
    QString failure_;               // why the document being converted produced no MP3
    QString missingPages_;          // "2 of 86 pages are missing" for the document being converted
    std::shared_ptr<LanguageGuesser> guesser_;  // loaded at the first document that needs it
    DocumentVoice voice_;                       // of the document last extracted
    QString spokenAs_;                          // the result's languages and voices
    // The result being made: its tag, and where its chapters start.
    AudioTags tags_;
    ChapterClock clock_;
};

}  // namespace pv
