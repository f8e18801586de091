/*
 * Carries out one conversion run and collects its RunOutcome. run() refuses a run that overlaps
 * another, then sets up a work folder and a RunFrame shared by the reading, shaping and audio
 * stages that runStages builds; finish() always resets progress afterwards. For each document,
 * beginDocument checks the file is still there, the facts give a content hash and a fingerprint,
 * and a finished result is skipped. Otherwise prepare reads and shapes the text, and convertInto
 * hands it to AudioMaking. Every document ends up in the outcome as produced or not produced, with
 * passing failures marked for retrying.
 */
#include "conversion/conversion_run.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include "book/book_info.h"
#include "book/cover_drawing.h"
#include "book/document_facts.h"
#include "book/document_identity.h"
#include "conversion/document_reading.h"
#include "conversion/document_record.h"
#include "conversion/fingerprint.h"
#include "conversion/output_options.h"
#include "conversion/result_names.h"
#include "conversion/run_frame.h"
#include "conversion/text_options.h"
#include "conversion/voice_choice.h"
#include "core/cpu_share.h"
#include "core/external_tools.h"
#include "core/file_probe.h"
#include "core/file_utils.h"
#include "core/page_ranges.h"
#include "core/path_utils.h"
#include "core/procedure.h"
#include "core/progress_model.h"
#include "core/run_state.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "core/stop_request.h"
#include "core/work_folder.h"
#include "library/document_list.h"
#include "speech/speech_slider.h"
#include "text/text_chunker.h"

namespace pv {

namespace {

const QString kVanished = QStringLiteral("the file is missing or cannot be read");
const QString kNotEncoded = QStringLiteral("the encoder wrote no MP3 file");

// Marks the run as under way on every way out of it.
class ConvertingGuard {
  public:
    explicit ConvertingGuard(RunState& state) : state_(state) { state_.setConverting(true); }
    ~ConvertingGuard() { state_.setConverting(false); }

  private:
    RunState& state_;
};

}  // namespace

ConversionRun::ConversionRun(const ConversionInputs& inputs, const ConversionContext& context)
    : in_(inputs), cx_(context) {}

ConversionRun::~ConversionRun() = default;

// For example, "a.pdf (the file is missing or cannot be read)"; a failure that may pass is also
// added to `passing`.
void ConversionRun::notProduced(const QString& what, const Failure& why) {
    outcome_.notProduced.append(what + QStringLiteral(" (") + why.words + u')');
    if (why.mayPass()) {
        outcome_.passing.insert(what);
    }
}

RunOutcome ConversionRun::start() {
    return run(
        [this] {
            // Each-document mode wins if both modes are set; with neither set the run still goes
            // through all its stages but makes nothing.
            if (in_.output.eachDocument) {
                eachDocumentMode();
            } else if (in_.output.allInOne) {
                allInOneMode();
            }
        },
        true);
}

// Uses the same stages but announces nothing when done.
RunOutcome ConversionRun::printText(QIODevice& out) {
    return run([this, &out] { printDocuments(out); }, false);
}

RunOutcome ConversionRun::run(const std::function<void()>& body, bool announce) {
    // Returns an empty outcome, with `ran` false, while another run holds the state.
    if (cx_.state.converting()) {
        return {};
    }
    outcome_ = RunOutcome{};
    Procedure proc(cx_.host, ReportLocation::StartConversion);
    {
        ConvertingGuard converting(cx_.state);
        // A folder of this run's own: nothing is shared by name with another run or a preview.
        WorkFolder work(cx_.tempFolder);
        frame_ =
            std::make_unique<RunFrame>(cx_.host, cx_.progress, cx_.stop, in_.documents.count());
        frame_->proc = &proc;
        frame_->work = &work;
        if (!refused()) {
            outcome_.ran = true;
            runStages(body);
        }
        // The stages hold references to the frame, so they are destroyed before it, and all of
        // them before the work folder is removed at the end of this scope.
        audio_.reset();
        shaping_.reset();
        reading_.reset();
        frame_.reset();
    }
    // The run is over before its message shows: Start and Stop say so while the box is open.
    if (outcome_.ran && !outcome_.stopped && announce) {
        proc.step([&] { cx_.host.message(DoneMessage(outcome_)); });
    }
    return outcome_;
}

void ConversionRun::runStages(const std::function<void()>& body) {
    Procedure& proc = *frame_->proc;
    cx_.progress.startRun();
    // A job count of zero or less means every usable CPU.
    frame_->jobs = cx_.jobs > 0 ? cx_.jobs : UsableCpuCount();
    frame_->stallSeconds = in_.stallSeconds;
    reading_ = std::make_unique<DocumentReading>(
        *frame_, in_.pages, ScanChoice{in_.text.scanMode, in_.voices.forcedLanguage});
    shaping_ = std::make_unique<DocumentShaping>(*frame_, in_.voices, in_.text);
    audio_ = std::make_unique<AudioMaking>(
        *frame_, cx_.engine,
        AudioSettings{in_.pauses, in_.volume, in_.rate, in_.text.evenLoudness});
    // A stop thrown from any step ends the stages, and finish() still runs.
    try {
        proc.step([&] { cx_.state.setBusy(true); });
        proc.step([&] { tellWhenTheCacheIsOff(); });
        proc.step(body);
    } catch (const RunStopped&) {
        outcome_.stopped = true;
    }
    finish();
}

bool ConversionRun::beginDocument(int row, const QString& document, bool repaint) {
    RunFrame& frame = *frame_;
    frame.setRow(row);
    // The share shown goes back to zero for each new document.
    frame.showShare(0);
    frame.proc->step([&] {
        frame.showProgressValue(row);
        frame.setDocumentText(document);
        frame.pump();
        cx_.state.setBusy(true);
        frame.restartTicks();
        // Sets the document text again after the busy state and tick restart, pumping again.
        if (repaint) {
            frame.setDocumentText(document);
            frame.pump();
        }
        frame.advance();
        frame.pump();
    });
    // A document that went away before its turn is skipped, never replaced by an older text.
    if (document.isEmpty() || !IsOpenableFile(document)) {
        notProduced(document, Failure::ofDocument(kVanished));
        return false;
    }
    return true;
}

ShapedDocument ConversionRun::prepare(const QString& document, const QString& contentHash,
                                      const BookInfo& info, const QList<PlannedChapter>& chapters,
                                      const QString& text, PagesRead* pagesRead) {
    // A text left by the previous document is removed first.
    DeleteFileQuietly(text);
    const QString extracted = frame_->temp(QStringLiteral("extracted.txt"));
    const ReadDocument read =
        reading_->read(document, contentHash, info, chapters, clock_, extracted);
    // The page counts are filled in even when reading fails.
    if (pagesRead != nullptr) {
        *pagesRead = {read.missingPages, read.pagesWanted, read.pagesRead};
    }
    if (read.failure) {
        // A failed read never reaches shaping.
        return {read.failure, {}, 0};
    }
    const ShapedDocument shaped = shaping_->shape(document, extracted, info, read.marks, text);
    if (!shaped.failure) {
        for (const PlannedChapter& chapter : chapters) {
            clock_.add({chapter.title, 0, chapter.depth});  // past the marks: counted, left out
        }
        if (info.outlineCut) {
            clock_.outlineWasCut(OutlineCutReason());
        }
        clock_.headingsNotFound(shaped.headingsNotFound);
    }
    return shaped;
}

// One value per line, in a fixed order; the fingerprint depends on this text, so changing the
// order or wording changes every fingerprint.
QString ConversionRun::settingsText(bool joined) const {
    const PauseCounts& pauses = in_.pauses;
    const TextShaping& shaping = in_.text.shaping;
    QStringList lines{
        joined ? QStringLiteral("joined") : QStringLiteral("each"),
        in_.voices.settingsText(),
        QString::number(in_.volume),
        QString::number(in_.rate),
        QStringLiteral("%1 %2 %3 %4")
            .arg(pauses.period)
            .arg(pauses.comma)
            .arg(pauses.space)
            .arg(pauses.number),
        QStringLiteral("%1 %2").arg(int{shaping.skipPageFurniture}).arg(int{shaping.skipContents}),
        in_.pages.text()};
    // Results made before the loudness was set keep their fingerprint: they sound as it does
    // when off.
    if (in_.text.evenLoudness) {
        lines.append(QStringLiteral("even loudness"));
    }
    // Results made before pages were recognised keep their fingerprint: they read pages without
    // text the way the default does for every book that has a text layer.
    if (in_.text.scanMode != ScanMode::PagesWithoutText) {
        lines.append(QStringLiteral("scans %1").arg(static_cast<int>(in_.text.scanMode)));
    }
    return lines.join(u'\n');
}

void ConversionRun::printDocuments(QIODevice& out) {
    const QString text = frame_->temp(QStringLiteral("output.txt"));
    const PauseCounts& pauses = in_.pauses;
    // Rows are counted from 1, as in each-document mode.
    for (int i = 1; i <= in_.documents.count(); ++i) {
        const QString document = in_.documents.value(i - 1);
        if (!beginDocument(i, document, true)) {
            continue;
        }
        clock_.restart();
        DocumentFacts facts;
        frame_->proc->step([&] {
            facts =
                ReadDocumentFacts(cx_.host, document, frame_->work->path(), frame_->stallSeconds);
        });
        PagesRead pages;
        // No chapters are planned, so no chapter marks go into the text.
        const ShapedDocument shaped = prepare(document, DocumentContentHash(document, facts),
                                              BookInfoFrom(facts, document), {}, text, &pages);
        if (shaped.failure) {
            DeleteFileQuietly(text);
            notProduced(document, *shaped.failure);
            continue;
        }
        // Part of a document is not its text: counted like a conversion's.
        if (!pages.missing.isEmpty()) {
            outcome_.incomplete.append(document + QStringLiteral(" (") + pages.missing + u')');
        }
        const SpokenSymbols symbols = SymbolsFor(shaped.voice);
        QFile in(text);
        if (in.open(QIODevice::ReadOnly)) {
            while (!in.atEnd()) {
                QString line = NextSpokenLine(in, pauses, symbols);
                // Chapter marks are removed before each line is written out.
                line.removeIf(IsMark);
                out.write(line.toUtf8() + '\n');
            }
        }
        // A text that cannot be opened writes nothing for its document and is still deleted.
        in.close();
        DeleteFileQuietly(text);
    }
}

void ConversionRun::eachDocumentMode() {
    ResultNames names;
    for (int i = 1; i <= in_.documents.count(); ++i) {
        const QString document = in_.documents.value(i - 1);
        // The sizes of the outcome before this document, so the record covers only the entries
        // added for it.
        const OutcomeSizes before = OutcomeSizes::Of(outcome_);
        const QDateTime started = QDateTime::currentDateTimeUtc();
        QElapsedTimer took;
        took.start();
        // Reset before each document, so one that is skipped early reports a length and page count
        // of zero.
        tags_ = AudioTags{};
        eachDocument(i, document, names);
        if (cx_.documentDone) {
            cx_.documentDone(
                RecordOf(document, outcome_, before,
                         {tags_.lengthMs / 1000.0, took.elapsed() / 1000.0, tags_.pages,
                          tags_.pagesRead, started, QDateTime::currentDateTimeUtc()}));
        }
    }
}

void ConversionRun::eachDocument(int row, const QString& document, ResultNames& names) {
    if (!beginDocument(row, document, true)) {
        return;
    }
    // For example, Book.pdf asks for Book.mp3, placed by resultPathFor.
    const QString wanted =
        resultPathFor(document, StripExtension(FileNamePart(document)) + QStringLiteral(".mp3"));
    if (wouldOverwriteADocument(wanted)) {
        notProduced(document, Failure::ofDocument(
                                  QStringLiteral("its MP3 file would replace a listed document")));
        return;
    }
    convertDocument(row, document, wanted, names);
}

void ConversionRun::convertDocument(int row, const QString& document, const QString& wanted,
                                    ResultNames& names) {
    tags_ = AudioTags{};
    DocumentFacts facts;
    frame_->proc->step([&] {
        facts = ReadDocumentFacts(cx_.host, document, frame_->work->path(), frame_->stallSeconds);
    });
    tags_.documentHash = DocumentContentHash(document, facts);
    // The fingerprint is built from the settings text for a separate result per document.
    tags_.fingerprint = ConversionFingerprint(tags_.documentHash, settingsText(false));
    ResultTarget result = claimResult(names, wanted);
    // A result already finished with this fingerprint is left alone, and neither reading nor
    // speaking happens.
    if (alreadyFinished(result.path, tags_.fingerprint, row, in_.documents.count(), document)) {
        return;
    }
    clock_.restart();
    const BookInfo info = BookInfoFrom(facts, document);
    const QString text = frame_->temp(QStringLiteral("output.txt"));
    PagesRead pages;
    const ShapedDocument shaped =
        prepare(document, tags_.documentHash, info, PlanChapters(info, in_.pages), text, &pages);
    const QString& missing = pages.missing;
    if (shaped.failure) {
        DeleteFileQuietly(text);
        notProduced(document, *shaped.failure);
        return;
    }
    tags_.pages = pages.wanted;
    tags_.pagesRead = pages.read;
    tags_.missing = missing;
    tags_.title = TitleOf(info, document);
    tags_.artist = info.author;
    tags_.albumArtist = info.author;
    tags_.narrator = shaped.voice.voice.displayName;
    tags_.album = tags_.title;
    tags_.comment = QStringLiteral("Spoken from ") + FileNamePart(document);
    tags_.track = row;
    tags_.trackCount = in_.documents.count();
    tags_.languages = LanguageTagOf(shaped.voice);
    tags_.cover = DrawCover(cx_.host, document, info.coverPage, frame_->work->path(), &frame_->stop,
                            frame_->stallSeconds);
    // A document with missing pages is counted as incomplete only once its result has been made.
    if (convertInto(result, document, {{text, shaped.voice}}, shaped.voice.description()) &&
        !missing.isEmpty()) {
        outcome_.incomplete.append(result.path + QStringLiteral(" (") + missing + u')');
    }
}

bool ConversionRun::convertInto(ResultTarget& target, const QString& what,
                                const QList<SpokenPart>& parts, const QString& spokenAs) {
    const FileStamp before = StampOf(target.path);
    Outcome made = Succeeded();
    const bool converted = frame_->proc->step([&] {
        frame_->advance();
        frame_->pump();
        made = audio_->make(target, parts, tags_, clock_);
    });
    if (!converted) {
        made = frame_->proc->lastFailure();
    }
    const QString& result = target.path;
    // The joiner put the result under a name other than the one asked for.
    if (made && result != target.wanted) {
        outcome_.renamed.append(what + QStringLiteral(" -> ") + result);
    }
    // Only a file made whole now counts, not one an earlier run left there.
    const FileStamp after = StampOf(result);
    // A result that replaces a file counts only if its stamp changed; for example, an existing
    // file with the same stamp as before is reported as not encoded, as a passing failure.
    if (made && after.exists && after.size > 0 && (after != before || !target.replaces)) {
        outcome_.produced.append(result);
        if (cx_.produced) {
            cx_.produced(result);
        }
        outcome_.chapters.insert(result, static_cast<int>(tags_.chapters.size()));
        outcome_.spokenAs.insert(result, spokenAs);
        if (!clock_.leftOut().isEmpty()) {
            outcome_.chaptersLeftOut.insert(result, clock_.leftOut());
        }
        return true;
    }
    // What fails once the text is ready is mostly the machine's, not the document's: a full disk,
    // a stalled or killed tool.
    notProduced(what, made ? Failure::passing(kNotEncoded) : made.failure());
    return false;
}

void ConversionRun::finish() {
    Procedure& proc = *frame_->proc;
    // Each reset is its own step, so a failure in one does not skip the others.
    proc.step([&] { cx_.state.setBusy(false); });
    proc.step([&] {
        cx_.progress.setValue(0);
        cx_.progress.setShare(0);
        cx_.progress.endRun();
    });
    proc.step([&] { cx_.progress.setText(QString::fromLatin1(ProgressModel::kIdleText)); });
}

}  // namespace pv
