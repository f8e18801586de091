/*
 * Finds the first scanned page that recognition turns into text. It reads the document's facts and
 * takes its pages without a text layer. Up to kScanPagesTried of them are recognised one by one
 * through RecognizeKeptText into a single reused working file. It stops at the first non-blank
 * text or the first failure. The working file is removed at the end either way.
 */
#include "book/scan_reading.h"

#include "book/book_info.h"
#include "book/document_facts.h"
#include "book/document_identity.h"
#include "book/kept_recognition.h"
#include "core/escape_decoder.h"
#include "core/external_tools.h"
#include "core/file_utils.h"
#include "core/work_folder.h"

namespace pv {

ScanSample FirstRecognisedPage(Host& host, const QString& document, const QString& workFolder,
                               const ScanReading& reading, const OcrCache& cache,
                               const WaitProgress& progress) {
    ScanSample sample;
    const DocumentFacts facts = ReadDocumentFacts(host, document, workFolder);
    const BookInfo info = BookInfoFrom(facts, document);
    const QList<int>& scans = info.pageFiles.withoutText;
    if (!info.read || scans.isEmpty()) {
        return sample;
    }
    sample.scanned = true;
    // One job, since each run reads a single page. The content hash lets each page come from the
    // cache or go into it.
    Recognition what{
        document, {}, reading.languages(info), 1, DocumentContentHash(document, facts)};
    // Not named like a check's text file, which may lie beside it.
    const QString textFile =
        NewWorkFile(workFolder, QStringLiteral("recognised-page"), QStringLiteral(".ocr"));
    if (textFile.isEmpty()) {
        sample.failure = QStringLiteral("Cannot make a working file in ") + workFolder;
        return sample;
    }
    for (const int page : scans.mid(0, kScanPagesTried)) {
        // One page per run, so recognition stops as soon as a page gives text and later pages are
        // never drawn.
        what.pages = {page};
        ++sample.pagesTried;
        const ToolResult result = RecognizeKeptText(host, what, cache, textFile, progress);
        if (!result.succeeded()) {
            sample.failure = ToolFailure(QString::fromLatin1(kRecognizerProgram), result);
            break;
        }
        // One page ends with its form feed.
        QString text = DecodeEscapes(ReadTextFile(textFile).toLatin1());
        if (!text.trimmed().isEmpty()) {
            sample.page = page;
            sample.text = std::move(text);
            break;
        }
    }
    DeleteFileQuietly(textFile);
    return sample;
}

}  // namespace pv
