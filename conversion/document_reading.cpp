#include "conversion/document_reading.h"

#include <QFile>
#include <limits>

#include "base/file_utils.h"
#include "base/page_ranges.h"
#include "base/procedure.h"
#include "conversion/chapter_clock.h"
#include "conversion/run_frame.h"
#include "documents/book_info.h"
#include "documents/page_files.h"
#include "documents/text_extraction.h"
#include "platform/external_tools.h"
#include "platform/file_probe.h"
#include "platform/work_folder.h"

namespace pv {

namespace {

const QString kExtractor = QString::fromLatin1(kExtractorProgram);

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

int DocumentReading::extractPages(const QString& document, const QString& pages, QFile& out,
                                  QString& failure) {
    const QString part = frame_.temp(QStringLiteral("extracted-part.txt"));
    ToolResult extraction;
    Procedure& proc = *frame_.proc;
    const bool ran = proc.step([&] {
        extraction = ExtractText(frame_.host, document, part, frame_.toolProgress(part), pages);
        RunFrame::WaitUntilListed(part);
    });
    int formFeeds = 0;
    if (!ran) {
        failure = proc.lastFailure();
    } else if (!extraction.succeeded()) {
        failure = ToolFailure(kExtractor, extraction, frame_.stallSeconds);
    } else if (const QString noRoom = NoRoomIn(frame_.work->path()); !noRoom.isEmpty()) {
        // The extractor ends with success even when its text did not fit: none of it is trusted.
        failure = AppError::cannotWrite(part, noRoom).description();
    } else if (!proc.step([&] { appendCountingPages(part, out, formFeeds); })) {
        failure = proc.lastFailure();
    }
    DeleteFileQuietly(part);
    return failure.isEmpty() ? formFeeds : -1;
}

ReadDocument DocumentReading::read(const QString& document, const BookInfo& info,
                                   const QList<PlannedChapter>& chapters, ChapterClock& clock,
                                   const QString& extracted) {
    ReadDocument result;
    // The pages to read, in runs that each start where a chapter does (the extractor prints
    // nothing for a page without text, so its output cannot be counted in pages).
    const int pageCount = info.pageCount;
    QList<int> pages = pages_.pagesOf(pageCount);
    // Pages that are gone or cannot be decoded are left out and counted: the extractor would
    // skip them without a word, or wait forever on a FIFO.
    const QString unread = leaveOutUnread(info.pageFiles, pages);
    if (!unread.isEmpty() && pages.isEmpty()) {
        result.failure = unread;
        return result;
    }
    result.missingPages = unread;
    if (!info.read) {
        // The text may still be there, but not the chapters: the result is not what was asked.
        result.missingPages =
            QStringLiteral("its page list, outline and metadata could not be read");
    }
    if (pageCount > 0 && pages.isEmpty()) {
        result.failure = QStringLiteral("it has no page in the range %1").arg(pages_.text());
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
        const int read = extractPages(document, pageList, whole, result.failure);
        if (read < 0) {
            whole.close();
            DeleteFileQuietly(extracted);
            return result;
        }
        pagesRead += read;
    }
    for (const int chapter : pastTheEnd) {
        markAt(std::numeric_limits<int>::max(), chapter, QString());
    }
    whole.close();
    if (whole.error() != QFileDevice::NoError) {
        result.failure = AppError::cannotWrite(extracted, whole.errorString()).description();
        DeleteFileQuietly(extracted);
    }
    return result;
}

}  // namespace pv
