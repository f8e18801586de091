#include "conversion/conversion_run.h"

#include <QFile>
#include <QFileInfo>

#include "base/file_utils.h"
#include "base/path_utils.h"
#include "base/procedure.h"
#include "base/progress_model.h"
#include "base/run_state.h"
#include "base/settings_store.h"
#include "base/stop_request.h"
#include "conversion/mp3_encoding.h"
#include "conversion/output_options.h"
#include "conversion/speech_to_wav.h"
#include "conversion/text_chunker.h"
#include "documents/document_list.h"
#include "documents/text_extraction.h"
#include "platform/external_tools.h"
#include "platform/file_probe.h"
#include "speech/speech_slider.h"
#include "speech/voice_list.h"

namespace pv {

namespace {

constexpr int kListWaits = 100;
constexpr double kListWait = 0.01;
const QString kNoFiles = QStringLiteral("No files added.");
const QString kNoFolder = QStringLiteral("Folder does not exist. Please select another folder.");
const QString kJoinedName = QStringLiteral("Joined.mp3");
const QString kNoText = QStringLiteral("no text could be extracted from it");
const QString kVanished = QStringLiteral("the file is missing or cannot be read");
const QString kNotEncoded = QStringLiteral("the encoder wrote no MP3 file");

// True when the extracted text holds anything to speak, read without loading it whole.
bool hasText(const QString& textFile) {
    QFile f(textFile);
    if (!f.open(QIODevice::ReadOnly)) {
        return false;
    }
    while (!f.atEnd()) {
        for (const char c : f.read(64 * 1024)) {
            if (static_cast<unsigned char>(c) > ' ') {
                return true;
            }
        }
    }
    return false;
}

// Appends a whole file to `out` in blocks; returns whether it held anything.
bool appendFile(const QString& from, QFile& out) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        return false;
    }
    bool any = false;
    QByteArray block;
    while (!(block = in.read(1 << 20)).isEmpty()) {
        any = true;
        if (out.write(block) != block.size()) {
            throw AppError::cannotWrite(out.fileName(), out.errorString());
        }
    }
    return any;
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
    return cx_.tempFolder + u'/' + name;
}

QString ConversionRun::DoneMessage(const QStringList& notProduced) {
    if (notProduced.isEmpty()) {
        return QStringLiteral("Done.");
    }
    return QStringLiteral("Done.\r\n\r\nThese documents produced no MP3 file:\r\n") +
           notProduced.join(QStringLiteral("\r\n"));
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

void ConversionRun::showProgressValue(int row) {
    const int rows = in_.documents.count();
    cx_.progress.setValue(rows > 0 ? static_cast<double>(row) / rows * 100.0 : 0.0);
}

WaitProgress ConversionRun::toolProgress() {
    return WaitProgress{&cx_.progress, cx_.progress.text(), static_cast<int>(cx_.progress.value()),
                        in_.documents.count(), &cx_.stop};
}

void ConversionRun::pump() {
    cx_.host.pumpEvents();
    cx_.stop.throwIfRequested();
}

bool ConversionRun::extract(const QString& document, const QString& text) {
    // Nothing of the previous document may stand in for this one.
    DeleteFileQuietly(text);
    proc_->step([&] {
        ExtractText(cx_.host, document, text, toolProgress());
        waitUntilListed(text);
    });
    return hasText(text);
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

RunOutcome ConversionRun::start() {
    if (cx_.state.converting()) {
        return {};
    }
    ConvertingGuard converting(cx_.state);
    outcome_ = RunOutcome{};
    Procedure proc(cx_.host, ReportLocation::StartConversion);
    proc_ = &proc;
    if (refused()) {
        proc_ = nullptr;
        return outcome_;
    }
    outcome_.ran = true;
    try {
        proc.step([&] { cx_.state.setHourglass(true); });
        proc.step([&] {
            if (in_.output.selected(OutputOptions::EachDocument)) {
                eachDocumentMode();
            } else if (in_.output.selected(OutputOptions::AllInOne)) {
                allInOneMode();
            }
        });
    } catch (const RunStopped&) {
        outcome_.stopped = true;
        removeUnfinishedWork();
    }
    finish();
    proc_ = nullptr;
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
            refuse = refuseWhen(!missing.isEmpty(), missing);
        });
    }
    return refuse;
}

void ConversionRun::removeUnfinishedWork() {
    for (const char* name : {"output.txt", "output1.txt"}) {
        DeleteFileQuietly(temp(QString::fromLatin1(name)));
    }
    const QString text = temp(QStringLiteral("output.txt"));
    for (int k = 1; k <= pieces_; ++k) {
        for (const char* extension : {"txt", "wav", "mp3"}) {
            DeleteFileQuietly(PieceFileName(text, k, QString::fromLatin1(extension)));
        }
    }
    // A result this run began to write is not whole.
    if (!result_.isEmpty() && StampOf(result_) != resultBefore_) {
        DeleteFileQuietly(result_);
    }
    result_.clear();
}

bool ConversionRun::beginDocument(int row, const QString& document, bool repaint) {
    row_ = row;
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

void ConversionRun::eachDocumentMode() {
    const int rows = in_.documents.count();
    const QString text = temp(QStringLiteral("output.txt"));
    listForm_ = false;
    for (int i = 1; i <= rows; ++i) {
        const QString document = in_.documents.textAt(i);
        if (!beginDocument(i, document, true)) {
            continue;
        }
        if (!extract(document, text)) {
            DeleteFileQuietly(text);
            notProduced(document, kNoText);
            continue;
        }
        const QString result = resultPathFor(
            document, StripExtension(FileNamePart(document)) + QStringLiteral(".mp3"));
        if (wouldOverwriteADocument(result)) {
            DeleteFileQuietly(text);
            notProduced(document, QStringLiteral("its MP3 file would replace a listed document"));
            continue;
        }
        convertInto(result, document);
    }
}

void ConversionRun::allInOneMode() {
    const QString joinedText = temp(QStringLiteral("output.txt"));
    const QString text = temp(QStringLiteral("output1.txt"));
    listForm_ = false;

    QFile joined(joinedText);
    proc_->step([&] {
        if (!joined.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            throw AppError::cannotWrite(joinedText, joined.errorString());
        }
    });
    const int rows = in_.documents.count();
    QString lastDocument;
    bool anyText = false;
    for (int i = 1; i <= rows; ++i) {
        const QString document = in_.documents.textAt(i);
        lastDocument = document;
        if (!beginDocument(i, document, false)) {
            continue;
        }
        bool contributed = false;
        if (extract(document, text)) {
            proc_->step([&] {
                if (appendFile(text, joined)) {
                    joined.write("\r\n");
                    contributed = true;
                }
            });
        }
        DeleteFileQuietly(text);
        if (contributed) {
            anyText = true;
        } else {
            notProduced(document, kNoText);
        }
    }
    proc_->step([&] {
        joined.close();
        if (joined.error() != QFileDevice::NoError) {
            throw AppError::cannotWrite(joinedText, joined.errorString());
        }
    });
    waitUntilListed(joinedText);
    if (!anyText || !PathExists(joinedText)) {
        DeleteFileQuietly(joinedText);
        return;
    }
    const QString result = resultPathFor(lastDocument, kJoinedName);
    if (wouldOverwriteADocument(result)) {
        DeleteFileQuietly(joinedText);
        notProduced(result, QStringLiteral("it would replace a listed document"));
        return;
    }
    listForm_ = true;
    convertInto(result, result);
}

void ConversionRun::convertInto(const QString& result, const QString& what) {
    result_ = result;
    resultBefore_ = StampOf(result);
    proc_->step([&] {
        advance();
        pump();
        convertText(result);
    });
    // Only a file the encoder wrote now counts, not one an earlier run left there.
    const FileStamp after = StampOf(result);
    result_.clear();
    if (after.exists && after.size > 0 && after != resultBefore_) {
        outcome_.produced.append(result);
    } else {
        notProduced(what, kNotEncoded);
    }
}

void ConversionRun::convertText(const QString& result) {
    const QString text = temp(QStringLiteral("output.txt"));
    pieces_ = 1;
    proc_->step([&] { pieces_ = CutIntoPieces(cx_.host, in_.store, in_.rate.value(), text); });
    const int pieces = pieces_;
    const SpeakSettings voice{in_.voices.index(), in_.volume.value(), in_.rate.value()};
    for (int k = 1; k <= pieces; ++k) {
        const QString pieceText = PieceFileName(text, k);
        const QString pieceWav = PieceFileName(text, k, QStringLiteral("wav"));
        const QString pieceMp3 = PieceFileName(text, k, QStringLiteral("mp3"));
        proc_->step([&] {
            advance();
            pump();
            DeleteFileQuietly(pieceWav);
            SpeakToWav(cx_.host, cx_.engine, pieceText, pieceWav, voice, &cx_.stop);
            if (PathExists(pieceWav)) {
                advance();
                pump();
                EncodeMp3(cx_.host, pieceWav, pieces == 1 ? result : pieceMp3, toolProgress());
                DeleteFileQuietly(pieceWav);
            }
        });
    }
    advance();
    if (pieces > 1) {
        proc_->step([&] {
            advance();
            pump();
            JoinMp3Pieces(cx_.host, text, pieces, result);
        });
    }
}

void ConversionRun::finish() {
    proc_->step([&] { cx_.state.setHourglass(false); });
    proc_->step([&] { cx_.progress.setValue(0); });
    proc_->step([&] { cx_.progress.setText(QString::fromLatin1(ProgressModel::kIdleText)); });
    if (!outcome_.stopped) {
        proc_->step([&] { cx_.host.message(DoneMessage(outcome_.notProduced)); });
    }
}

}  // namespace pv
