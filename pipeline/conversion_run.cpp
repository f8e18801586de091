/*
 * Runs one conversion of the listed documents to MP3 and gathers a RunOutcome. PushButton2_Click
 * refuses on an empty list, a missing output folder or missing tools, then picks a mode. In
 * each-document mode, every document's text is extracted to T/output.txt and converted to its own
 * MP3. In all-in-one mode, every text is extracted to T/output1.txt, appended into T/output.txt,
 * and converted once into Joined.mp3. Both modes use beginDocument and extract, then convertInto,
 * which calls convertText to cut, speak, encode and join. tick_, row_ and listForm_ feed the
 * progress text, and finish() resets the bar and reports what was not produced.
 */
#include "pipeline/conversion_run.h"

#include <QFile>
#include <QFileInfo>

#include "frame/file_utils.h"
#include "frame/main_form_model.h"
#include "frame/path_utils.h"
#include "frame/procedure.h"
#include "pipeline/mp3_encoding.h"
#include "pipeline/speech_rendering.h"
#include "pipeline/text_chunker.h"
#include "platform/external_tools.h"
#include "platform/file_probe.h"
#include "sources/text_extraction.h"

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
    // Any byte above space counts, so a file of only blanks and line ends is empty, while UTF-8
    // bytes of 0x80 and up count as text. A file that cannot be opened also gives false.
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
    // Copies in 1 MiB blocks. A short write throws cannotWrite. A source that cannot be opened or
    // is empty returns false, and the caller records that document as giving no text.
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
    // canonicalFilePath resolves links and ".." but is empty for a path that does not exist yet,
    // as a new result often does; the plain absolute path is used then.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// Clears SavingInProgress on every way out of a run.
class SavingGuard {
  public:
    explicit SavingGuard(FormState& form) : form_(form) { form_.setSavingInProgress(true); }
    ~SavingGuard() { form_.setSavingInProgress(false); }

  private:
    FormState& form_;
};

}  // namespace

QString ConversionRun::temp(const QString& name) const {
    return m_.paths.tempFolder + u'/' + name;
}

QString ConversionRun::DoneMessage(const QStringList& notProduced) {
    if (notProduced.isEmpty()) {
        return QStringLiteral("Done.");
    }
    // Each entry becomes its own CR LF line after the heading. The hosts turn these line ends into
    // plain newlines through PlainLines.
    return QStringLiteral("Done.\r\n\r\nThese documents produced no MP3 file:\r\n") +
           notProduced.join(QStringLiteral("\r\n"));
}

void ConversionRun::notProduced(const QString& what, const QString& why) {
    outcome_.notProduced.append(what + QStringLiteral(" (") + why + u')');
}

void ConversionRun::setDocumentText(const QString& document) {
    m_.progress.setText(QStringLiteral("Processing: ") + FileNamePart(document));
}

void ConversionRun::advance() {
    // beginDocument resets tick_ to 0, so the trailing number counts the steps within one
    // document. listForm_ chooses the joined text over "file row_ of count".
    ++tick_;
    const QString suffix =
        QStringLiteral(".. Please do not click on anything.. ") + QString::number(tick_);
    if (listForm_) {
        m_.progress.setText(QStringLiteral("Processing files.") + suffix);
    } else {
        m_.progress.setText(
            QStringLiteral("Processing file %1 of %2").arg(row_).arg(m_.documents.count()) +
            suffix);
    }
}

void ConversionRun::showProgressValue(int row) {
    const int rows = m_.documents.count();
    // Example: row 3 of 4 sets 75, and the last row sets 100. An empty list sets 0 instead of
    // dividing by zero.
    m_.progress.setValue(rows > 0 ? static_cast<double>(row) / rows * 100.0 : 0.0);
}

WaitProgress ConversionRun::toolProgress() {
    // The tools get the bar together with its current text, value and the document count.
    return WaitProgress{&m_.progress, m_.progress.text(), static_cast<int>(m_.progress.value()),
                        m_.documents.count()};
}

bool ConversionRun::extract(const QString& document, const QString& text) {
    Procedure proc(m_.host, FormLocation("Form1", "PushButton2_Click"));
    // Nothing of the previous document may stand in for this one.
    DeleteFileQuietly(text);
    proc.step([&] {
        ExtractText(m_.host, document, text, toolProgress());
        waitUntilListed(text);
    });
    return hasText(text);
}

void ConversionRun::waitUntilListed(const QString& path) {
    // At most 100 waits of 0.01 s, about one second. The loop returns early once the path exists,
    // and it returns without error if the path never appears.
    for (int waits = 0; waits < kListWaits && !PathExists(path); ++waits) {
        WaitSeconds(kListWait);
    }
}

QString ConversionRun::resultPathFor(const QString& document, const QString& fileName) const {
    QString folder;
    if (m_.output.selected(OutputOptions::ToFolder)) {
        folder = m_.output.outputFolder();
    } else {
        // Beside the document, also when neither save option is selected.
        folder = FolderPart(document);
    }
    // An empty folder part gives the bare file name; otherwise folder and name are joined, and
    // doubled separators are collapsed.
    return folder.isEmpty() ? fileName : CollapseSeparators(folder + u'/' + fileName);
}

bool ConversionRun::wouldOverwriteADocument(const QString& result) const {
    // Absolute forms are compared so that two spellings of one file match. A result equal to any
    // listed document is refused before the encoder can write over it.
    const QString target = absolute(result);
    for (const QString& document : m_.documents.entries()) {
        if (absolute(document) == target) {
            return true;
        }
    }
    return false;
}

RunOutcome ConversionRun::PushButton2_Click() {
    // A second start during a run returns an empty outcome with ran false. The guard below then
    // keeps the flag set until this function leaves by any path.
    if (m_.form.savingInProgress()) {
        return {};
    }
    SavingGuard saving(m_.form);
    outcome_ = RunOutcome{};
    Procedure proc(m_.host, FormLocation("Form1", "PushButton2_Click"));

    // refused carries each check's answer out of its step. The function returns right after the
    // first failing check, so only one message is shown.
    bool refused = false;
    proc.step([&] {
        if (m_.documents.count() == 0) {
            m_.host.message(kNoFiles);
            refused = true;
        }
    });
    if (refused) {
        return outcome_;
    }
    proc.step([&] {
        if (m_.output.selected(OutputOptions::ToFolder) && !IsFolder(m_.output.outputFolder())) {
            m_.host.message(kNoFolder);
            refused = true;
        }
    });
    if (refused) {
        return outcome_;
    }
    proc.step([&] {
        const QString missing = MissingToolsMessage();
        if (!missing.isEmpty()) {
            m_.host.message(missing);
            refused = true;
        }
    });
    if (refused) {
        return outcome_;
    }
    // ran becomes true only once all three checks pass. If neither mode option is selected, the
    // run goes straight to finish().
    outcome_.ran = true;
    proc.step([&] { m_.form.setHourglass(true); });
    proc.step([&] {
        if (m_.output.selected(OutputOptions::EachDocument)) {
            eachDocumentMode();
        } else if (m_.output.selected(OutputOptions::AllInOne)) {
            allInOneMode();
        }
    });
    finish();
    return outcome_;
}

bool ConversionRun::beginDocument(int row, const QString& document, bool repaint) {
    Procedure proc(m_.host, FormLocation("Form1", "PushButton2_Click"));
    row_ = row;
    // The progress is shown before the existence check, so a skipped document still moves the bar
    // to its row.
    proc.step([&] {
        showProgressValue(row);
        setDocumentText(document);
        m_.host.pumpEvents();
        m_.form.setHourglass(true);
        tick_ = 0;
        if (repaint) {
            setDocumentText(document);
            m_.host.pumpEvents();
        }
        advance();
        m_.host.pumpEvents();
    });
    // A document that went away before its turn is skipped, never replaced by an older text.
    if (document.isEmpty() || !IsOpenableFile(document)) {
        notProduced(document, kVanished);
        return false;
    }
    return true;
}

void ConversionRun::eachDocumentMode() {
    Procedure proc(m_.host, FormLocation("Form1", "PushButton2_Click"));
    const int rows = m_.documents.count();
    const QString text = temp(QStringLiteral("output.txt"));
    listForm_ = false;
    // textAt is 1-based. Each document that still exists, has text, and whose MP3 would not
    // replace a listed document is converted from T/output.txt. Every skip deletes that text and
    // records its reason.
    for (int i = 1; i <= rows; ++i) {
        const QString document = m_.documents.textAt(i);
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
    Procedure proc(m_.host, FormLocation("Form1", "PushButton2_Click"));
    // convertText always reads output.txt, so the joined file must carry that name and each
    // document's own text goes to output1.txt.
    const QString joinedText = temp(QStringLiteral("output.txt"));
    const QString text = temp(QStringLiteral("output1.txt"));
    listForm_ = false;

    QFile joined(joinedText);
    proc.step([&] {
        if (!joined.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            throw AppError::cannotWrite(joinedText, joined.errorString());
        }
    });
    const int rows = m_.documents.count();
    QString lastDocument;
    bool anyText = false;
    for (int i = 1; i <= rows; ++i) {
        const QString document = m_.documents.textAt(i);
        // lastDocument follows every row, including skipped ones, and sets the folder of
        // Joined.mp3 when it goes beside the documents.
        lastDocument = document;
        if (!beginDocument(i, document, false)) {
            continue;
        }
        bool contributed = false;
        if (extract(document, text)) {
            proc.step([&] {
                if (appendFile(text, joined)) {
                    // A CR LF after each text keeps one document's last line from running into the
                    // next document's first.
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
    proc.step([&] {
        // Buffered write errors may only surface at close, so the error state is checked after
        // closing.
        joined.close();
        if (joined.error() != QFileDevice::NoError) {
            throw AppError::cannotWrite(joinedText, joined.errorString());
        }
    });
    waitUntilListed(joinedText);
    // When no document gave text, no empty Joined.mp3 is made; each document's reason is already
    // recorded.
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
    // listForm_ switches the bar to "Processing files." The result path is passed both as the
    // target and as the name reported if nothing is written.
    listForm_ = true;
    convertInto(result, result);
}

void ConversionRun::convertInto(const QString& result, const QString& what) {
    Procedure proc(m_.host, FormLocation("Form1", "PushButton2_Click"));
    // The result path may already hold an MP3 from an earlier run, so its stamp is taken before
    // converting.
    const FileStamp before = StampOf(result);
    proc.step([&] {
        advance();
        m_.host.pumpEvents();
        convertText(result);
    });
    // Only a file the encoder wrote now counts, not one an earlier run left there.
    const FileStamp after = StampOf(result);
    if (after.exists && after.size > 0 && after != before) {
        outcome_.produced.append(result);
    } else {
        notProduced(what, kNotEncoded);
    }
}

void ConversionRun::convertText(const QString& result) {
    Procedure proc(m_.host, FormLocation("Form1", "PushButton2_Click"));
    const QString text = temp(QStringLiteral("output.txt"));
    int pieces = 1;
    // CutTextFileFSO gives the number of piece files it cut the text into; k then runs from 1 to
    // that count.
    proc.step([&] { pieces = CutTextFileFSO(m_.host, m_.store, m_.rate.value(), text); });
    const SpeakSettings voice{m_.voices.index(), m_.volume.value(), m_.rate.value()};
    for (int k = 1; k <= pieces; ++k) {
        const QString pieceText = PieceFileName(text, k);
        const QString pieceWav = PieceFileName(text, k, QStringLiteral("wav"));
        const QString pieceMp3 = PieceFileName(text, k, QStringLiteral("mp3"));
        proc.step([&] {
            advance();
            m_.host.pumpEvents();
            // An old WAV is removed first, so the PathExists check below only sees a file that
            // SaveToWAV wrote now.
            DeleteFileQuietly(pieceWav);
            SaveToWAV(m_.host, pieceText, pieceWav, voice);
            if (PathExists(pieceWav)) {
                advance();
                m_.host.pumpEvents();
                // A single piece is encoded straight into the result; otherwise each piece gets
                // its own MP3 for JoinMP3Pieces. A piece whose WAV never appeared is not encoded.
                WAVToMP3(m_.host, pieceWav, pieces == 1 ? result : pieceMp3, toolProgress());
                DeleteFileQuietly(pieceWav);
            }
        });
    }
    advance();
    if (pieces > 1) {
        proc.step([&] {
            advance();
            m_.host.pumpEvents();
            JoinMP3Pieces(m_.host, text, pieces, result);
        });
    }
}

void ConversionRun::finish() {
    Procedure proc(m_.host, FormLocation("Form1", "PushButton2_Click"));
    // Each reset is its own step. The Done message comes last and lists outcome_.notProduced.
    proc.step([&] { m_.form.setHourglass(false); });
    proc.step([&] { m_.progress.setValue(0); });
    proc.step([&] { m_.progress.setText(QString::fromLatin1(ProgressModel::kIdleText)); });
    proc.step([&] { m_.host.message(DoneMessage(outcome_.notProduced)); });
}

}  // namespace pv
