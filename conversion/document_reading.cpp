#include "conversion/document_reading.h"

#include <QFile>
#include <algorithm>
#include <limits>

#include "audio/chapter_clock.h"
#include "book/book_info.h"
#include "book/kept_recognition.h"
#include "book/page_files.h"
#include "book/text_extraction.h"
#include "conversion/run_frame.h"
#include "conversion/scan_language.h"
#include "core/external_tools.h"
#include "core/file_probe.h"
#include "core/file_utils.h"
#include "core/page_ranges.h"
#include "core/procedure.h"
#include "core/progress_model.h"
#include "core/work_folder.h"
#include "speech/language_voices.h"
#include "text/document_language.h"
#include "text/language_guesser.h"

namespace pv {

namespace {

const QString kExtractor = QString::fromLatin1(kExtractorProgram);
const QString kRecognizer = QString::fromLatin1(kRecognizerProgram);
constexpr qsizetype kLanguageSamplePages = 6;

// Appends a whole file to `out` in blocks, counting its form feeds into `formFeeds`.
void appendCountingPages(const QString& from, QFile& out, int& formFeeds) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        throw AppError::cannotRead(from, in.errorString());
    }
    QByteArray block;
    while (!(block = in.read(1 << 20)).isEmpty()) {
        formFeeds += static_cast<int>(block.count('\f'));
        if (out.write(block) != block.size()) {
            throw AppError::cannotWrite(out.fileName(), out.errorString());
        }
    }
}

// Removes from `pages` those that cannot be read; "" when there were none, else how many: "all
// 20 of its pages are missing", "2 of 86 pages are missing" (files gone), "12 of 113 pages could
// not be read".
QString leaveOutUnread(const PageFiles& files, QList<int>& pages) {
    if (!files.anyUnread()) {
        return QString();
    }
    const qsizetype wanted = pages.size();
    bool damaged = false;
    pages.removeIf([&](int page) {
        damaged = damaged || files.damaged.contains(page);
        return !files.presentPages.contains(page);
    });
    const qsizetype unread = wanted - pages.size();
    if (unread == 0) {
        return QString();
    }
    if (pages.isEmpty() && wanted == files.pageCount) {
        return damaged ? QStringLiteral("none of its %1 pages could be read").arg(wanted)
                       : QStringLiteral("all %1 of its pages are missing").arg(wanted);
    }
    return (damaged ? QStringLiteral("%1 of %2 pages could not be read")
                    : QStringLiteral("%1 of %2 pages are missing"))
        .arg(unread)
        .arg(wanted);
}

}  // namespace

DocumentReading::DocumentReading(RunFrame& frame, const PageRanges& pages, ScanChoice scans)
    : frame_(frame), pages_(pages), scans_(std::move(scans)), cache_(OcrCache::UserCacheFolder()) {}

DocumentReading::~DocumentReading() = default;

Result<int> DocumentReading::appendToolOutput(const QString& program,
                                              const std::function<ToolResult(const QString&)>& tool,
                                              QFile& out) {
    const QString part = frame_.temp(QStringLiteral("extracted-part.txt"));
    ToolResult extraction;
    Procedure& proc = *frame_.proc;
    const bool ran = proc.step([&] {
        extraction = tool(part);
        RunFrame::WaitUntilListed(part);
    });
    int formFeeds = 0;
    std::optional<Failure> failure;
    if (!ran) {
        failure = proc.lastFailure();
    } else if (!extraction.succeeded()) {
        // A tool ended for making no progress may go on next time; a crash on the document
        // comes again.
        failure =
            Failure::of(ToolFailure(program, extraction, frame_.stallSeconds), extraction.stalled);
    } else if (const QString noRoom = NoRoomIn(frame_.work->path()); !noRoom.isEmpty()) {
        // The extractor ends with success even when its text did not fit: none of it is trusted.
        failure = Failure::passing(AppError::cannotWrite(part, noRoom).description());
    } else if (!proc.step([&] { appendCountingPages(part, out, formFeeds); })) {
        failure = proc.lastFailure();
    }
    DeleteFileQuietly(part);
    if (failure) {
        return *failure;
    }
    return formFeeds;
}

Result<int> DocumentReading::extractPages(const QString& document, const QString& pages,
                                          QFile& out) {
    return appendToolOutput(
        kExtractor,
        [&](const QString& part) {
            return ExtractText(frame_.host, document, part, frame_.toolProgress(part), pages);
        },
        out);
}

Result<int> DocumentReading::recognisePages(const QString& document, const BookInfo& info,
                                            const QList<int>& pages, QFile& out) {
    const QString languages = scanLanguages(document, info, pages, out);
    Result<int> read = recognise(document, pages, languages, out, true);
    recognised_ += static_cast<int>(pages.size());
    return read;
}

Result<int> DocumentReading::recognise(const QString& document, const QList<int>& pages,
                                       const QString& languages, QFile& out, bool counted) {
    const Recognition what{document, pages, languages, frame_.jobs, contentHash_};
    return appendToolOutput(
        kRecognizer,
        [&](const QString& part) {
            return RecognizeKeptText(
                frame_.host, what, cache_, part,
                counted ? frame_.recognitionProgress(part, recognised_, toRecognise_)
                        : frame_.toolProgress(part));
        },
        out);
}

void DocumentReading::weighReading(const BookInfo& info, const QList<int>& pages) {
    // Recognition takes about as long a page as speaking it: its share of the bar.
    constexpr double kRecognitionWeight = 0.5;
    recognised_ = 0;
    toRecognise_ = static_cast<int>(
        std::count_if(pages.begin(), pages.end(), [&](int page) { return scanned(info, page); }));
    if (!pages.isEmpty()) {
        frame_.setReadingWeight(kRecognitionWeight * toRecognise_ / pages.size());
    }
}

bool DocumentReading::scanned(const BookInfo& info, int page) const {
    return scans_.mode == ScanMode::EveryPage ||
           (scans_.mode == ScanMode::PagesWithoutText && info.pageFiles.withoutText.contains(page));
}

QString DocumentReading::scanLanguages(const QString& document, const BookInfo& info,
                                       const QList<int>& pages, QFile& out) {
    if (!languages_.isEmpty()) {
        return languages_;
    }
    QString code = scans_.language;
    if (code.isEmpty()) {
        if (!guesser_) {
            guesser_ = std::make_unique<LanguageGuesser>(GuessableCodes());
        }
        // What the text layer gave so far tells, else what the document says of itself.
        out.flush();
        const std::optional<LanguageVoice> hint = LanguageByCode(info.language);
        code = DocumentLanguage(out.fileName(), *guesser_, hint ? hint->code : QString());
    }
    if (code.isEmpty()) {
        // Nothing to go by: a few scanned pages read with English data name it, taken a third of
        // the way into the run, past the cover and title pages that have too few words to tell.
        const QString sample = frame_.temp(QStringLiteral("scan-sample.txt"));
        QFile sampleFile(sample);
        if (sampleFile.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
            recognise(document, pages.mid(pages.size() / 3, kLanguageSamplePages),
                      QStringLiteral("eng"), sampleFile)) {
            sampleFile.close();
            code = DocumentLanguage(sample, *guesser_);
        }
        DeleteFileQuietly(sample);
    }
    languages_ = RecognitionLanguages(code);
    return languages_;
}

Result<int> DocumentReading::readChunk(const QString& document, const BookInfo& info,
                                       const QList<int>& pages, const QString& pageList,
                                       QFile& out) {
    const auto scanned = [&](int page) { return this->scanned(info, page); };
    if (std::none_of(pages.begin(), pages.end(), scanned)) {
        return extractPages(document, pageList, out);
    }
    int written = 0;
    for (qsizetype start = 0; start < pages.size();) {
        const bool scan = scanned(pages[start]);
        qsizetype end = start + 1;
        while (end < pages.size() && scanned(pages[end]) == scan) {
            ++end;
        }
        const QList<int> run = pages.mid(start, end - start);
        const Result<int> read = scan ? recognisePages(document, info, run, out)
                                      : extractPages(document, PageListText(run), out);
        if (!read) {
            return read;
        }
        written += read.value();
        start = end;
    }
    return written;
}

ReadDocument DocumentReading::read(const QString& document, const QString& contentHash,
                                   const BookInfo& info, const QList<PlannedChapter>& chapters,
                                   ChapterClock& clock, const QString& extracted) {
    ReadDocument result;
    languages_.clear();
    contentHash_ = contentHash;
    // The pages to read, in runs that each start where a chapter does (the extractor prints
    // nothing for a page without text, so its output cannot be counted in pages).
    const int pageCount = info.pageCount;
    QList<int> pages = pages_.pagesOf(pageCount);
    // Pages that are gone or cannot be decoded are left out and counted: the extractor would
    // skip them without a word, or wait forever on a FIFO.
    const QString unread = leaveOutUnread(info.pageFiles, pages);
    if (!unread.isEmpty() && pages.isEmpty()) {
        result.failure = Failure::ofDocument(unread);
        return result;
    }
    result.missingPages = unread;
    weighReading(info, pages);
    result.pagesWanted = static_cast<int>(pages_.pagesOf(pageCount).size());
    result.pagesRead = static_cast<int>(pages.size());
    if (!info.read) {
        // The text may still be there, but not the chapters: the result is not what was asked.
        result.missingPages =
            QStringLiteral("its page list, outline and metadata could not be read");
    }
    if (pageCount > 0 && pages.isEmpty()) {
        result.failure = Failure::ofDocument(
            QStringLiteral("it has no page in the range %1").arg(pages_.text()));
        return result;
    }
    QList<int> pastTheEnd;
    // When the pages could not be listed: one run over the document, and no chapters.
    const QList<ExtractionChunk> chunks = pageCount > 0 ? ChunkPages(pages, chapters, &pastTheEnd)
                                                        : QList<ExtractionChunk>{ExtractionChunk{}};
    const bool everyPage = pages.size() == pageCount && chunks.size() == 1;
    const auto markAt = [&](int page, int chapter, const QString& heading) {
        if (const auto mark = clock.markFor(chapter)) {
            result.marks.append({page, heading, *mark});
        }
    };
    QFile whole(extracted);
    Procedure& proc = *frame_.proc;
    if (!proc.step([&] {
            if (!whole.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                throw AppError::cannotWrite(extracted, whole.errorString());
            }
        })) {
        result.failure = proc.lastFailure();
        return result;
    }
    int pagesRead = 0;
    for (const ExtractionChunk& chunk : chunks) {
        for (const int chapter : chunk.chapters) {
            markAt(pagesRead, chapter, chapters[chapter].heading);
        }
        const QString pageList = everyPage        ? QString()
                                 : pageCount == 0 ? (pages_.all() ? QString() : pages_.text())
                                                  : PageListText(chunk.pages);
        const Result<int> read = readChunk(document, info, chunk.pages, pageList, whole);
        if (!read) {
            result.failure = read.failure();
            whole.close();
            DeleteFileQuietly(extracted);
            return result;
        }
        pagesRead += read.value();
    }
    for (const int chapter : pastTheEnd) {
        markAt(std::numeric_limits<int>::max(), chapter, QString());
    }
    whole.close();
    if (whole.error() != QFileDevice::NoError) {
        result.failure =
            Failure::passing(AppError::cannotWrite(extracted, whole.errorString()).description());
        DeleteFileQuietly(extracted);
    }
    return result;
}

}  // namespace pv
