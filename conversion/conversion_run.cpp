#include "conversion/conversion_run.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <limits>

#include "base/file_utils.h"
#include "base/page_ranges.h"
#include "base/path_utils.h"
#include "base/procedure.h"
#include "base/progress_model.h"
#include "base/run_state.h"
#include "base/settings_keys.h"
#include "base/settings_store.h"
#include "base/stop_request.h"
#include "conversion/encoder_pool.h"
#include "conversion/fingerprint.h"
#include "conversion/mp3_encoding.h"
#include "conversion/output_options.h"
#include "conversion/result_names.h"
#include "conversion/speech_to_wav.h"
#include "conversion/text_options.h"
#include "conversion/voice_choice.h"
#include "documents/book_info.h"
#include "documents/document_list.h"
#include "documents/page_files.h"
#include "documents/text_extraction.h"
#include "platform/external_tools.h"
#include "platform/file_probe.h"
#include "platform/language_guesser.h"
#include "platform/speech_engine.h"
#include "platform/work_folder.h"
#include "speech/language_voices.h"
#include "speech/speech_slider.h"
#include "speech/voice_list.h"
#include "text/document_language.h"
#include "text/spoken_text.h"
#include "text/text_chunker.h"

namespace pv {

namespace {

constexpr int kListWaits = 100;
constexpr int kSegmentSeconds = 60;  // audio per encoder job
constexpr int kSampleRate = 22050;
constexpr double kListWait = 0.01;
const QString kNoFiles = QStringLiteral("No files added.");
const QString kNoFolder = QStringLiteral("Folder does not exist. Please select another folder.");
const QString kJoinedName = QStringLiteral("Joined.mp3");
const QString kNoText = QStringLiteral("no text could be extracted from it");
const QString kVanished = QStringLiteral("the file is missing or cannot be read");
const QString kNotEncoded = QStringLiteral("the encoder wrote no MP3 file");
const QString kExtractor = QString::fromLatin1(kExtractorProgram);
const QString kEncoder = QString::fromLatin1(kEncoderProgram);

// Appends a whole file to `out` in blocks; returns how many bytes it held (-1: unreadable) and
// counts its form feeds into `formFeeds`.
qint64 appendFile(const QString& from, QFile& out, int* formFeeds = nullptr) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        return -1;
    }
    qint64 bytes = 0;
    QByteArray block;
    while (!(block = in.read(1 << 20)).isEmpty()) {
        bytes += block.size();
        if (formFeeds != nullptr) {
            *formFeeds += static_cast<int>(block.count('\f'));
        }
        if (out.write(block) != block.size()) {
            throw AppError::cannotWrite(out.fileName(), out.errorString());
        }
    }
    return bytes;
}

// "a.djvu, b.djvu and 3 more".
QString namesOf(const QStringList& documents) {
    constexpr int kNamed = 5;
    QStringList names;
    for (const QString& document : documents.mid(0, kNamed)) {
        names.append(FileNamePart(document));
    }
    QString text = names.join(QStringLiteral(", "));
    if (documents.size() > kNamed) {
        text += QStringLiteral(" and %1 more").arg(documents.size() - kNamed);
    }
    return text;
}

QString absolute(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// Marks the run as under way on every way out of it.
class ConvertingGuard {
  public:
    explicit ConvertingGuard(RunState& state) : state_(state) { state_.setConverting(true); }
    ~ConvertingGuard() { state_.setConverting(false); }

  private:
    RunState& state_;
};

}  // namespace

QString ConversionRun::temp(const QString& name) const {
    return work_ != nullptr ? work_->file(name) : QString();
}

void ConversionRun::notProduced(const QString& what, const QString& why) {
    outcome_.notProduced.append(what + QStringLiteral(" (") + why + u')');
}

void ConversionRun::setDocumentText(const QString& document) {
    cx_.progress.setText(QStringLiteral("Processing: ") + FileNamePart(document));
}

void ConversionRun::advance() {
    ++tick_;
    const QString suffix =
        QStringLiteral(".. Please do not click on anything.. ") + QString::number(tick_);
    if (listForm_) {
        cx_.progress.setText(QStringLiteral("Processing files.") + suffix);
    } else {
        cx_.progress.setText(
            QStringLiteral("Processing file %1 of %2").arg(row_).arg(in_.documents.count()) +
            suffix);
    }
}

void ConversionRun::showShare(double ofResult) {
    // One MP3 per document: each document is an equal part of the run. Joined: reading the
    // documents counts for a tenth, speaking them for the rest.
    constexpr double kReading = 0.1;
    const int rows = std::max(1, in_.documents.count());
    const double ofDocuments = (row_ - 1 + ofResult) / rows;
    cx_.progress.setShare(!joining_   ? ofDocuments
                          : listForm_ ? kReading + (1 - kReading) * ofResult
                                      : kReading * ofDocuments);
}

void ConversionRun::showProgressValue(int row) {
    const int rows = in_.documents.count();
    cx_.progress.setValue(rows > 0 ? static_cast<double>(row) / rows * 100.0 : 0.0);
}

WaitProgress ConversionRun::toolProgress(const QString& outputFile) {
    WaitProgress wait;
    wait.bar = &cx_.progress;
    wait.statusText = cx_.progress.text();
    wait.startValue = static_cast<int>(cx_.progress.value());
    wait.fileCount = in_.documents.count();
    wait.stop = &cx_.stop;
    wait.outputFile = outputFile;
    wait.stallSeconds = stallSeconds_;
    return wait;
}

void ConversionRun::pump() {
    cx_.host.pumpEvents();
    cx_.stop.throwIfRequested();
}

int ConversionRun::extractPages(const QString& document, const QString& pages, QFile& out,
                                QString& failure) {
    const QString part = temp(QStringLiteral("extracted-part.txt"));
    ToolResult extraction;
    const bool ran = proc_->step([&] {
        extraction = ExtractText(cx_.host, document, part, toolProgress(part), pages);
        waitUntilListed(part);
    });
    int formFeeds = 0;
    if (!ran) {
        failure = proc_->lastFailure();
    } else if (!extraction.succeeded()) {
        failure = ToolFailure(kExtractor, extraction, stallSeconds_);
    } else if (!proc_->step([&] { appendFile(part, out, &formFeeds); })) {
        failure = proc_->lastFailure();
    }
    DeleteFileQuietly(part);
    return failure.isEmpty() ? formFeeds : -1;
}

QString ConversionRun::extract(const QString& document, const QString& text, const BookInfo& info,
                               const QList<PlannedChapter>& chapters) {
    // Page files of an indirect document that are gone or are no files are left out: the
    // extractor would skip them silently, or wait forever on a FIFO.
    const PageFiles files = ReadPageFiles(cx_.host, document, work_->path());
    if (files.indirect && files.presentPages.isEmpty()) {
        return QStringLiteral("all %1 of its pages are missing").arg(files.pageCount);
    }
    if (files.anyMissing()) {
        missingPages_ = files.missingText();
    }
    // The pages to read, in runs that each start where a chapter does (the extractor prints
    // nothing for a page without text, so its output cannot be counted in pages).
    const int pageCount = info.pageCount > 0 ? info.pageCount : files.pageCount;
    QList<int> pages = in_.pages.pagesOf(pageCount);
    if (files.indirect) {
        pages.removeIf([&files](int page) { return !files.presentPages.contains(page); });
    }
    if (pageCount > 0 && pages.isEmpty()) {
        return QStringLiteral("it has no page in the range %1").arg(in_.pages.text());
    }
    QList<int> pastTheEnd;
    // When the pages could not be listed: one run over the document, and no chapters.
    const QList<ExtractionChunk> chunks = pageCount > 0 ? ChunkPages(pages, chapters, &pastTheEnd)
                                                        : QList<ExtractionChunk>{ExtractionChunk{}};
    const bool everyPage = pages.size() == pageCount && chunks.size() == 1;
    QList<PageMark> marks;
    const auto markAt = [&](int page, int chapter, const QString& heading) {
        if (const auto mark = clock_.markFor(chapter)) {
            marks.append({page, heading, *mark});
        }
    };
    DeleteFileQuietly(text);
    const QString extracted = temp(QStringLiteral("extracted.txt"));
    QFile whole(extracted);
    if (!proc_->step([&] {
            if (!whole.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                throw AppError::cannotWrite(extracted, whole.errorString());
            }
        })) {
        return proc_->lastFailure();
    }
    int pagesRead = 0;
    for (const ExtractionChunk& chunk : chunks) {
        for (const int chapter : chunk.chapters) {
            markAt(pagesRead, chapter, chapters[chapter].heading);
        }
        QString failure;
        const QString pageList = everyPage        ? QString()
                                 : pageCount == 0 ? (in_.pages.all() ? QString() : in_.pages.text())
                                                  : PageListText(chunk.pages);
        const int read = extractPages(document, pageList, whole, failure);
        if (read < 0) {
            whole.close();
            DeleteFileQuietly(extracted);
            return failure;
        }
        pagesRead += read;
    }
    for (const int chapter : pastTheEnd) {
        markAt(std::numeric_limits<int>::max(), chapter, QString());
    }
    whole.close();
    // What is spoken: page furniture out, split words joined, the letters decoded.
    bool anyText = false;
    const bool shaped = proc_->step([&] {
        if (whole.error() != QFileDevice::NoError) {
            throw AppError::cannotWrite(extracted, whole.errorString());
        }
        voice_ = chooseVoice(extracted, info);
        TextShaping shaping = in_.text.shaping();
        shaping.language = voice_.language;
        anyText = ShapeSpokenText(
            extracted, text, shaping, [this] { pump(); }, marks);
    });
    DeleteFileQuietly(extracted);
    if (!shaped) {
        return proc_->lastFailure();
    }
    if (!anyText) {
        return kNoText;
    }
    for (const PlannedChapter& chapter : chapters) {
        if (!clock_.add({chapter.title, 0, chapter.depth})) {
            break;  // more chapters than marks: the rest are left out
        }
    }
    return QString();
}

DocumentVoice ConversionRun::chooseVoice(const QString& extracted, const BookInfo& info) {
    QString code = in_.voices.forcedLanguage();
    if (code.isEmpty()) {
        if (!guesser_) {
            guesser_ = std::make_shared<LanguageGuesser>(GuessableCodes());
        }
        const std::optional<LanguageVoice> hint = LanguageByCode(info.language);
        code = DocumentLanguage(extracted, *guesser_, hint ? hint->code : QString());
    }
    return in_.voices.forDocument(code);
}

void ConversionRun::waitUntilListed(const QString& path) {
    for (int waits = 0; waits < kListWaits && !PathExists(path); ++waits) {
        WaitSeconds(kListWait);
    }
}

QString ConversionRun::resultPathFor(const QString& document, const QString& fileName) const {
    QString folder;
    if (in_.output.selected(OutputOptions::ToFolder)) {
        folder = in_.output.outputFolder();
    } else {
        // Beside the document, also when neither save option is selected.
        folder = FolderPart(document);
    }
    return folder.isEmpty() ? fileName : CollapseSeparators(folder + u'/' + fileName);
}

bool ConversionRun::wouldOverwriteADocument(const QString& result) const {
    const QString target = absolute(result);
    for (const QString& document : in_.documents.entries()) {
        if (absolute(document) == target) {
            return true;
        }
    }
    return false;
}

RunOutcome ConversionRun::printText(QIODevice& out) {
    printTo_ = &out;
    const RunOutcome outcome = start();
    printTo_ = nullptr;
    return outcome;
}

void ConversionRun::print(const QString& text) {
    const PauseCounts pauses = PauseCounts::Read(in_.store);
    const SpokenSymbols symbols = SymbolsFor(voice_);
    QFile in(text);
    if (!in.open(QIODevice::ReadOnly)) {
        return;
    }
    while (!in.atEnd()) {
        QString line = NextSpokenLine(in, pauses, symbols);
        line.removeIf(IsMark);
        printTo_->write(line.toUtf8() + '\n');
    }
}

RunOutcome ConversionRun::start() {
    if (cx_.state.converting()) {
        return {};
    }
    ConvertingGuard converting(cx_.state);
    outcome_ = RunOutcome{};
    Procedure proc(cx_.host, ReportLocation::StartConversion);
    proc_ = &proc;
    // A folder of this run's own: nothing is shared by name with another run or a preview.
    WorkFolder work(cx_.tempFolder);
    work_ = &work;
    if (refused()) {
        proc_ = nullptr;
        work_ = nullptr;
        return outcome_;
    }
    outcome_.ran = true;
    jobs_ = cx_.jobs > 0 ? cx_.jobs : std::max(1, QThread::idealThreadCount());
    stallSeconds_ =
        std::clamp(in_.store.readWholeNumber(keys::kToolStallLimit, keys::kToolStallLimitDefault),
                   keys::kToolStallLimitMinimum, keys::kToolStallLimitMaximum);
    try {
        proc.step([&] { cx_.state.setHourglass(true); });
        proc.step([&] {
            if (in_.output.selected(OutputOptions::EachDocument) || printTo_ != nullptr) {
                eachDocumentMode();
            } else if (in_.output.selected(OutputOptions::AllInOne)) {
                allInOneMode();
            }
        });
    } catch (const RunStopped&) {
        outcome_.stopped = true;
    }
    finish();
    proc_ = nullptr;
    work_ = nullptr;
    return outcome_;
}

bool ConversionRun::refused() {
    const auto refuseWhen = [&](bool refuse, const QString& message) {
        if (refuse) {
            cx_.host.message(message);
        }
        return refuse;
    };
    bool refuse = false;
    proc_->step([&] { refuse = refuseWhen(in_.documents.count() == 0, kNoFiles); });
    if (!refuse) {
        proc_->step([&] {
            refuse = refuseWhen(in_.output.selected(OutputOptions::ToFolder) &&
                                    !IsFolder(in_.output.outputFolder()),
                                kNoFolder);
        });
    }
    if (!refuse) {
        proc_->step([&] {
            const QString missing = MissingToolsMessage();
            refuse =
                refuseWhen(!missing.isEmpty(), missing) || refuseWhen(!work_->ok(), work_->error());
        });
    }
    return refuse;
}

bool ConversionRun::beginDocument(int row, const QString& document, bool repaint) {
    row_ = row;
    showShare(0);
    proc_->step([&] {
        showProgressValue(row);
        setDocumentText(document);
        pump();
        cx_.state.setHourglass(true);
        tick_ = 0;
        if (repaint) {
            setDocumentText(document);
            pump();
        }
        advance();
        pump();
    });
    // A document that went away before its turn is skipped, never replaced by an older text.
    if (document.isEmpty() || !IsOpenableFile(document)) {
        notProduced(document, kVanished);
        return false;
    }
    return true;
}

QString ConversionRun::settingsText(bool joined) const {
    const PauseCounts pauses = PauseCounts::Read(in_.store);
    const TextShaping& shaping = in_.text.shaping();
    return QStringList{
        joined ? QStringLiteral("joined") : QStringLiteral("each"),
        in_.voices.settingsText(),
        QString::number(in_.volume.value()),
        QString::number(in_.rate.value()),
        QStringLiteral("%1 %2 %3 %4")
            .arg(pauses.period)
            .arg(pauses.comma)
            .arg(pauses.space)
            .arg(pauses.number),
        QStringLiteral("%1 %2").arg(int{shaping.skipPageFurniture}).arg(int{shaping.skipContents}),
        in_.pages.text()}
        .join(u'\n');
}

bool ConversionRun::alreadyFinished(const QString& result, const QString& fingerprint) {
    if (!in_.text.skipFinished() || printTo_ != nullptr || !IsOpenableFile(result)) {
        return false;
    }
    const FinishedMp3 finished = ReadFinishedMp3(result);
    if (!finished.whole || finished.fingerprint != fingerprint) {
        return false;
    }
    outcome_.alreadyDone.append(result);
    outcome_.chapters.insert(result, finished.chapters);
    return true;
}

void ConversionRun::eachDocumentMode() {
    const int rows = in_.documents.count();
    const QString text = temp(QStringLiteral("output.txt"));
    listForm_ = false;
    ResultNames names;
    for (int i = 1; i <= rows; ++i) {
        const QString document = in_.documents.textAt(i);
        if (!beginDocument(i, document, true)) {
            continue;
        }
        // The name is given out before anything is read, so that it is the same at every run.
        QString result;
        if (printTo_ == nullptr) {
            const QString wanted = resultPathFor(
                document, StripExtension(FileNamePart(document)) + QStringLiteral(".mp3"));
            if (wouldOverwriteADocument(wanted)) {
                notProduced(document,
                            QStringLiteral("its MP3 file would replace a listed document"));
                continue;
            }
            result = names.claim(wanted);
            if (result != wanted) {
                outcome_.renamed.append(document + QStringLiteral(" -> ") + result);
            }
        }
        tags_ = AudioTags{};
        tags_.fingerprint = ConversionFingerprint({document}, settingsText(false));
        if (alreadyFinished(result, tags_.fingerprint)) {
            continue;
        }
        missingPages_.clear();
        clock_.restart();
        BookInfo info;
        proc_->step([&] { info = ReadBookInfo(cx_.host, document, work_->path()); });
        const QString failure =
            extract(document, text, info,
                    printTo_ != nullptr ? QList<PlannedChapter>{} : PlanChapters(info, in_.pages));
        if (!failure.isEmpty()) {
            DeleteFileQuietly(text);
            notProduced(document, failure);
            continue;
        }
        if (printTo_ != nullptr) {
            print(text);
            DeleteFileQuietly(text);
            continue;
        }
        tags_.title = TitleOf(info, document);
        tags_.artist = info.author;
        tags_.album = tags_.title;
        tags_.comment = QStringLiteral("Spoken from ") + FileNamePart(document);
        tags_.track = i;
        tags_.trackCount = rows;
        tags_.languages = LanguageTagOf(voice_);
        spokenAs_ = voice_.description();
        const QString missing = missingPages_;
        if (convertInto(result, document, {{text, voice_}}) && !missing.isEmpty()) {
            outcome_.incomplete.append(result + QStringLiteral(" (") + missing + u')');
        }
    }
}

void ConversionRun::allInOneMode() {
    const QString text = temp(QStringLiteral("document.txt"));
    listForm_ = false;
    joining_ = true;
    const int rows = in_.documents.count();
    const QString result = resultPathFor(in_.documents.textAt(rows), kJoinedName);
    tags_ = AudioTags{};
    tags_.fingerprint = ConversionFingerprint(in_.documents.entries(), settingsText(true));
    if (alreadyFinished(result, tags_.fingerprint)) {
        return;
    }
    clock_.restart();

    // Documents that follow each other with the same voice share one part.
    QList<SpokenPart> parts;
    QFile joined;
    const auto partFor = [&](const DocumentVoice& voice) {
        if (!parts.isEmpty() && parts.last().voice.voice.key() == voice.voice.key() &&
            parts.last().voice.language == voice.language) {
            return;
        }
        joined.close();
        if (joined.error() != QFileDevice::NoError) {
            throw AppError::cannotWrite(joined.fileName(), joined.errorString());
        }
        parts.append({temp(QStringLiteral("output%1.txt").arg(parts.size() + 1)), voice});
        joined.setFileName(parts.last().text);
        if (!joined.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            throw AppError::cannotWrite(parts.last().text, joined.errorString());
        }
    };
    QStringList languages;
    QStringList described;
    QStringList missing;
    QStringList spoken;  // the documents that gave text
    QStringList titles;
    QSet<QString> authors;
    for (int i = 1; i <= rows; ++i) {
        const QString document = in_.documents.textAt(i);
        if (!beginDocument(i, document, false)) {
            continue;
        }
        missingPages_.clear();
        BookInfo info;
        proc_->step([&] { info = ReadBookInfo(cx_.host, document, work_->path()); });
        const QString title = TitleOf(info, document);
        QString failure = extract(document, text, info, PlanChapters(info, in_.pages, title));
        if (failure.isEmpty()) {
            proc_->step([&] {
                partFor(voice_);
                if (appendFile(text, joined) > 0) {
                    joined.write("\r\n");
                } else {
                    failure = kNoText;
                }
            });
        }
        DeleteFileQuietly(text);
        if (failure.isEmpty()) {
            spoken.append(document);
            titles.append(title);
            authors.insert(info.author);
            for (const QString& language : LanguageTagOf(voice_)) {
                if (!languages.contains(language)) {
                    languages.append(language);
                }
            }
            if (!described.contains(voice_.description())) {
                described.append(voice_.description());
            }
            if (!missingPages_.isEmpty()) {
                missing.append(document + QStringLiteral(": ") + missingPages_);
            }
        } else {
            notProduced(document, failure);
        }
    }
    const bool written = proc_->step([&] {
        joined.close();
        if (joined.error() != QFileDevice::NoError) {
            throw AppError::cannotWrite(joined.fileName(), joined.errorString());
        }
    });
    const auto dropParts = [&parts] {
        for (const SpokenPart& part : parts) {
            DeleteFileQuietly(part.text);
        }
    };
    if (!written) {
        dropParts();
        notProduced(result, proc_->lastFailure());
        return;
    }
    if (spoken.isEmpty() || parts.isEmpty()) {
        dropParts();
        return;
    }
    if (wouldOverwriteADocument(result)) {
        dropParts();
        notProduced(result, QStringLiteral("it would replace a listed document"));
        return;
    }
    tags_.title = titles.size() == 1
                      ? titles.first()
                      : QStringLiteral("%1 and %2 more").arg(titles.first()).arg(titles.size() - 1);
    tags_.artist = authors.size() == 1 ? *authors.cbegin() : QString();
    tags_.album = tags_.title;
    tags_.comment = QStringLiteral("Spoken from ") + namesOf(spoken);
    tags_.languages = languages;
    listForm_ = true;
    spokenAs_ = described.join(QStringLiteral("; "));
    if (convertInto(result, result, parts) && !missing.isEmpty()) {
        outcome_.incomplete.append(result + QStringLiteral(" (") +
                                   missing.join(QStringLiteral("; ")) + u')');
    }
}

bool ConversionRun::convertInto(const QString& result, const QString& what,
                                const QList<SpokenPart>& parts) {
    const FileStamp before = StampOf(result);
    failure_.clear();
    const bool converted = proc_->step([&] {
        advance();
        pump();
        convertText(result, parts);
    });
    if (!converted) {
        failure_ = proc_->lastFailure();
    }
    // Only a file made whole now counts, not one an earlier run left there.
    const FileStamp after = StampOf(result);
    if (failure_.isEmpty() && after.exists && after.size > 0 && after != before) {
        outcome_.produced.append(result);
        if (cx_.produced) {
            cx_.produced(result);
        }
        outcome_.chapters.insert(result, static_cast<int>(tags_.chapters.size()));
        outcome_.spokenAs.insert(result, spokenAs_);
        return true;
    }
    notProduced(what, failure_.isEmpty() ? kNotEncoded : failure_);
    return false;
}

void ConversionRun::convertText(const QString& result, const QList<SpokenPart>& parts) {
    // Every part is cut into pieces, each spoken with its part's voice.
    struct Piece {
        QString text;
        SpeakSettings voice;
    };
    QList<Piece> toSpeak;
    for (const SpokenPart& part : parts) {
        int count = 1;
        const bool cut = proc_->step([&] {
            count = CutIntoPieces(cx_.host, in_.store, in_.rate.value(), part.text,
                                  SymbolsFor(part.voice), &failure_);
        });
        if (!cut) {
            failure_ = proc_->lastFailure();
        }
        if (!failure_.isEmpty()) {
            return;
        }
        SpeakSettings voice;
        voice.voice = part.voice.voice.key();
        voice.volume = in_.volume.value();
        voice.rate = in_.rate.value();
        voice.speakers = jobs_;
        voice.scratchFolder = work_->path();
        for (int p = 1; p <= count; ++p) {
            toSpeak.append({PieceFileName(part.text, p), voice});
        }
    }
    const int pieces = static_cast<int>(toSpeak.size());

    // The engine speaks while encoders work on what it has already said, on every core.
    EncoderPool pool(jobs_, stallSeconds_);
    QStringList segments;  // the MP3 files, in the order they are joined
    int piece = 0;
    Segmenting segmenting;
    segmenting.samplesPerSegment = kSegmentSeconds * kSampleRate;
    segmenting.pathOf = [&](int index) {
        return temp(QStringLiteral("output%1-%2.wav")
                        .arg(piece, 3, 10, QChar(u'0'))
                        .arg(index, 4, 10, QChar(u'0')));
    };
    segmenting.done = [&](const QString& wav) {
        const QString mp3 = wav.left(wav.size() - 3) + QStringLiteral("mp3");
        pool.add(wav, mp3);
        segments.append(mp3);
        pool.poll();
    };
    segmenting.whileWaiting = [&] { pool.poll(); };
    clock_.restartSpeaking();
    segmenting.marked = [&](int mark, const QString& wav, qint64 sample) {
        clock_.spoken(mark, wav.left(wav.size() - 3) + QStringLiteral("mp3"), sample);
    };
    // Disk use stays bounded: the engine waits while many segments wait for an encoder.
    segmenting.mayGoOn = [&pool, this] { return pool.waiting() < 2 * jobs_; };

    // The share of the run done grows with the text given to the engine.
    QList<qint64> pieceBytes;
    qint64 allBytes = 0;
    for (const Piece& p : toSpeak) {
        pieceBytes.append(QFileInfo(p.text).size());
        allBytes += pieceBytes.last();
    }
    qint64 bytesBefore = 0;
    segmenting.given = [&](qint64 bytes) {
        showShare(allBytes > 0 ? static_cast<double>(bytesBefore + bytes) / allBytes : 1.0);
    };
    for (piece = 1; piece <= pieces && failure_.isEmpty(); ++piece) {
        const Piece& spoken = toSpeak[piece - 1];
        bytesBefore += piece > 1 ? pieceBytes[piece - 2] : 0;
        const bool done = proc_->step([&] {
            advance();
            pump();
            failure_ = SpeakToSegments(cx_.host, cx_.engine, spoken.text, spoken.voice, segmenting,
                                       &cx_.stop);
            DeleteFileQuietly(spoken.text);
            if (failure_.isEmpty()) {
                advance();
                pump();
                failure_ = pool.failure();
            }
        });
        if (!done && failure_.isEmpty()) {
            failure_ = proc_->lastFailure();
        }
    }
    if (failure_.isEmpty()) {
        waitForEncoders(pool);
        failure_ = pool.failure();
    }
    if (!failure_.isEmpty()) {
        return;  // the work folder goes with the segments made so far
    }
    advance();
    // Every result is put in place whole, under a temporary name first.
    const auto publish = [&] { JoinMp3Files(cx_.host, segments, result, finishTags(segments)); };
    const bool published = pieces > 1 ? proc_->step([&] {
        advance();
        pump();
        publish();
    })
                                      : proc_->step(publish);
    if (!published) {
        failure_ = proc_->lastFailure();
    }
}

QByteArray ConversionRun::finishTags(const QStringList& segments) {
    // A long book has hundreds of segments to measure.
    const ChapterClock::Timing timing = clock_.time(segments, [this] { pump(); });
    tags_.chapters = timing.chapters;
    tags_.lengthMs = timing.lengthMs;
    tags_.audioBytes = timing.audioBytes;
    return RenderAudioTags(tags_);
}

void ConversionRun::waitForEncoders(EncoderPool& pool) {
    const WaitProgress wait = toolProgress(QString());
    QElapsedTimer sinceTick;
    sinceTick.start();
    int tick = 0;
    bool counted = false;
    pool.poll();
    while (!pool.idle() && pool.failure().isEmpty()) {
        pump();
        pool.poll();
        if (sinceTick.elapsed() >= RealTimeTicker::kPollMs) {
            sinceTick.restart();
            counted = ShowWaitTick(wait, ++tick) || counted;
        }
        QThread::msleep(RealTimeTicker::kSliceMs);
    }
    if (counted) {
        cx_.progress.setText(wait.statusText);
    }
}

void ConversionRun::finish() {
    proc_->step([&] { cx_.state.setHourglass(false); });
    proc_->step([&] {
        cx_.progress.setValue(0);
        cx_.progress.setShare(0);
    });
    proc_->step([&] { cx_.progress.setText(QString::fromLatin1(ProgressModel::kIdleText)); });
    if (!outcome_.stopped && printTo_ == nullptr) {
        proc_->step([&] { cx_.host.message(DoneMessage(outcome_)); });
    }
}

}  // namespace pv
