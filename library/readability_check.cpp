/*
 * Extracts a document's text into a fresh work folder and judges it by size: under 10 bytes it has
 * no text, and then, if scans are wanted, its first pages go to OCR. check() keeps a verdict per
 * document, keyed on the file's stamp and the scan setting, and gives the stored message again on
 * a repeat. checkAgain() does the reading, and checkAll() runs check() over the list between
 * setting the busy state on and off. readPreview() follows the same extraction path but returns
 * the text instead of a verdict. Each step runs inside a Procedure tied to a report location.
 */
#include "library/readability_check.h"

#include "book/ocr_cache.h"
#include "book/preview_text.h"
#include "book/text_extraction.h"
#include "core/contact.h"
#include "core/escape_decoder.h"
#include "core/file_probe.h"
#include "core/file_utils.h"
#include "core/path_utils.h"
#include "core/procedure.h"
#include "core/progress_model.h"
#include "core/run_state.h"
#include "core/stop_request.h"
#include "core/work_folder.h"
#include "library/document_list.h"

namespace pv {

namespace {
// Extracted text shorter than this many bytes counts as no text: the document is then a scan or
// unreadable.
constexpr int kReadableBytes = 10;
}  // namespace

bool ReadabilityCheck::Previewable(const QString& path) {
    return IsOpenableFile(path) && !IsHiddenName(FileNamePart(path));
}

// Example: folder "/t" and document "/a/book.djvu" give "/t/book.txt"; same-named documents from
// different folders share this name within one work folder.
QString CheckTextFile(const QString& tempFolder, const QString& document) {
    return tempFolder + u'/' + FileNamePart(StripExtension(document)) + QStringLiteral(".txt");
}

QString UnreadableMessage(const QString& document) {
    return document + QStringLiteral(
                          " cannot be read.\r\n\r\nOpen with DjVu viewer to see if file is invalid "
                          "or password protected or text is protected. Also, you can try to "
                          "download and install a DjVu viewer from your distribution (such as "
                          "djview4) or similar software which will add the "
                          "correct drivers.");
}

QString ReadByRecognitionMessage(const QString& document) {
    return document + QStringLiteral(
                          " has no text layer: it is a scan.\r\n\r\nIt will be read by OCR "
                          "(text recognition), which takes a few seconds a page.");
}

// A count of exactly 1 gets the singular wording; any other count, 0 included, gets the plural
// with the number filled in.
QString BlankScanMessage(const QString& document, int pagesTried) {
    const QString pages =
        pagesTried == 1
            ? QStringLiteral("its first page: it seems to be blank.")
            : QStringLiteral("its first %1 pages: they seem to be blank.").arg(pagesTried);
    return document +
           QStringLiteral(
               " cannot be read.\r\n\r\nIt has no text layer, and OCR "
               "(text recognition) found no text on ") +
           pages;
}

QString FailedRecognitionMessage(const QString& document, const QString& failure) {
    return document +
           QStringLiteral(
               " cannot be read.\r\n\r\nIt has no text layer, and OCR "
               "(text recognition) failed: ") +
           failure;
}

QString PreviewExplanation() {
    return QStringLiteral(
               "This program will:\r\r-extract text from a DjVu.\r\rThis program will not\r\r"
               "-extract text within an image within a DjVu.\r\n\r\nIf nothing is being shown in "
               "this preview window then nothing can be extracted from the DjVu.\r\n\r\nEmail ") +
           QString::fromLatin1(kSupportEmail) + QStringLiteral(" if you have any questions.");
}

// A work folder that could not be made raises AppError with its error, and nothing is extracted.
void ReadabilityCheck::Extract(Host& host, const WorkFolder& work, const QString& document,
                               const QString& text, const WaitProgress& progress) {
    if (!work.ok()) {
        throw AppError(work.error());
    }
    ExtractText(host, document, text, progress);
}

// Only reorders the arguments for Extract.
void ReadabilityCheck::extract(Host& host, const WaitProgress& wait, const WorkFolder& work,
                               const QString& document, const QString& text) {
    Extract(host, work, document, text, wait);
}

// With scans not wanted this returns a default ScanSample without running OCR; otherwise it uses
// the user's OCR cache folder.
ScanSample ReadabilityCheck::recogniseSample(Host& host, const WaitProgress& wait,
                                             const WorkFolder& work, const QString& document) {
    if (!scans_.wanted()) {
        return {};
    }
    return FirstRecognisedPage(host, document, work.path(), scans_,
                               OcrCache(OcrCache::UserCacheFolder()), wait);
}

ReadabilityCheck::Preview ReadabilityCheck::readPreview(
    Host& host, const QString& document, bool scansWanted,
    const std::function<void(const QString&)>& meanwhile, const StopRequest* stop) const {
    Procedure proc(host, ReportLocation::ShowPreview);
    WaitProgress wait;
    wait.stop = stop;
    Preview read;
    // A missing, irregular or hidden file gives an empty Preview, with byRecognition false, before
    // any work folder is made.
    if (!Previewable(document)) {
        return read;
    }
    proc.skipLine();  // the busy cursor is the caller's
    // A folder of its own: a run or another check never shares a file with this one.
    const WorkFolder work(tempFolder_);
    const QString text = CheckTextFile(work.path(), document);
    proc.step([&] { Extract(host, work, document, text, wait); });
    bool scan = false;
    proc.step([&] {
        // When no text file was written, scan stays false, so no recognition is tried and the text
        // stays empty.
        if (PathExists(text)) {
            // The extractor's escapes turned back into the document's letters.
            read.text = DecodeEscapes(ReadTextFile(text).toLatin1());
            scan = CappedFileSize(text) < kReadableBytes && scansWanted;
        }
    });
    // The text file is deleted before any recognition, whatever extraction produced.
    proc.step([&] { DeleteFileQuietly(text); });
    if (scan) {
        proc.step([&] {
            // Recognition takes seconds a page: the box says what it waits for meanwhile.
            meanwhile(
                QStringLiteral("(No text layer: reading the first page by OCR, text "
                               "recognition.)"));
            // A copy with wanted() forced true, because the caller's scansWanted has already
            // decided; the method is const, so scans_ is left alone.
            ScanReading scans = scans_;
            scans.wanted = [] { return true; };
            const ScanSample sample = FirstRecognisedPage(
                host, document, work.path(), scans, OcrCache(OcrCache::UserCacheFolder()), wait);
            // Page 0 means no page gave text; the short extracted text then stays as the preview.
            if (sample.page > 0) {
                read.text = sample.text;
                read.byRecognition = true;
            }
        });
    }
    return read;
}

ReadabilityCheck::Verdict ReadabilityCheck::check(const QString& document) {
    return check(document, host_, WaitProgress::OnBar(&progress_));
}

ReadabilityCheck::Verdict ReadabilityCheck::check(const QString& document, Host& host,
                                                  const WaitProgress& wait) {
    // Every add checks the whole list again: a document unchanged since its last check is not
    // read again, though a document that cannot be read is still reported each time (the list
    // already marks one read by recognition).
    const FileStamp stamp = StampOf(document);
    // A hit needs the file to exist now, its stamp to equal the stored one, and the scan setting
    // to match the one at that check; any difference sends the document to checkAgain.
    if (const auto known = checked_.constFind(document); stamp.exists && known != checked_.cend() &&
                                                         known->stamp == stamp &&
                                                         known->scansWanted == scans_.wanted()) {
        if (!known->message.isEmpty()) {
            host.message(known->message);
        }
        return known->verdict;
    }
    const Verdict verdict = checkAgain(document, host, wait);
    // Stored only if the stamp taken before reading still matches afterwards, so a file changed
    // during the check is read again next time. A ByRecognition verdict stores no message, so its
    // repeats are silent.
    if (stamp.exists && StampOf(document) == stamp) {
        const QString again = verdict == Verdict::ByRecognition ? QString() : lastMessage_;
        checked_.insert(document, {stamp, scans_.wanted(), verdict, again});
    }
    return verdict;
}

ReadabilityCheck::Verdict ReadabilityCheck::checkAgain(const QString& document, Host& host,
                                                       const WaitProgress& wait) {
    Procedure proc(host, ReportLocation::CheckReadable);
    // Cleared so that a readable document stores an empty message and repeats nothing.
    lastMessage_.clear();
    const auto tell = [this, &host](const QString& message) {
        lastMessage_ = message;
        host.message(message);
    };
    const WorkFolder work(tempFolder_);
    const QString text = CheckTextFile(work.path(), document);
    Verdict verdict = Verdict::Readable;
    proc.step([&] { extract(host, wait, work, document, text); });
    proc.step([&] {
        if (CappedFileSize(text) < kReadableBytes) {
            verdict = Verdict::Unreadable;
            // With scans wanted, the message waits for what recognition finds.
            if (!scans_.wanted()) {
                tell(UnreadableMessage(document));
            }
        }
    });
    proc.step([&] { DeleteFileQuietly(text); });
    if (verdict == Verdict::Unreadable && scans_.wanted()) {
        proc.step([&] {
            // Outcomes tested in order: nothing scanned, the OCR program failed, no page had text
            // (page 0), or a page was read, which turns the verdict to ByRecognition.
            const ScanSample sample = recogniseSample(host, wait, work, document);
            if (!sample.scanned) {
                tell(UnreadableMessage(document));  // no page to recognise
            } else if (!sample.failure.isEmpty()) {
                tell(FailedRecognitionMessage(document, sample.failure));
            } else if (sample.page == 0) {
                tell(BlankScanMessage(document, sample.pagesTried));
            } else {
                verdict = Verdict::ByRecognition;
                tell(ReadByRecognitionMessage(document));
            }
        });
    }
    return verdict;
}

void ReadabilityCheck::checkAll(DocumentList& documents) {
    checkAll(documents, host_, state_, WaitProgress::OnBar(&progress_));
}

void ReadabilityCheck::checkAll(DocumentList& documents, Host& host, RunState& state,
                                const WaitProgress& wait) {
    Procedure proc(host, ReportLocation::CheckAllReadable);
    proc.step([&] { state.setBusy(true); });
    // The count is taken once, but each step reads the entry at its position afresh.
    const int count = documents.count();
    for (int position = 1; position <= count; ++position) {
        if (position > documents.count()) {
            break;  // entries removed while a check waited
        }
        proc.step([&] {
            const QString document = documents.textAt(position);
            // Between documents, a requested stop raises RunStopped before the next one is read.
            if (wait.stop != nullptr) {
                wait.stop->throwIfRequested();
            }
            if (check(document, host, wait) == Verdict::ByRecognition) {
                documents.markReadByRecognition(document);
            }
        });
    }
    proc.step([&] { state.setBusy(false); });
}

// Shows the explanation text through the host inside its own reporting procedure.
void ExplainPreview(Host& host) {
    Procedure proc(host, ReportLocation::ExplainPreview);
    proc.step([&] { host.message(PreviewExplanation()); });
}

}  // namespace pv
