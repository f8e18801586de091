/*
 * Reads pages by recognition through a cache of earlier results. Pages the cache holds are taken
 * from it. The rest are recognised in one run, whose output is split on form feeds and stored. All
 * texts are then merged back into the requested order and written to the text file. readWhole and
 * writePages read the program's output and write the merged result, throwing AppError on failure.
 * An empty content hash turns off every cache lookup, store and trim.
 */
#include "book/kept_recognition.h"

#include <QFile>

#include "book/ocr_cache.h"
#include "book/ocr_data_version.h"
#include "book/recognition_protocol.h"
#include "book/text_extraction.h"
#include "core/app_error.h"
#include "core/page_ranges.h"

namespace pv {

namespace {

QByteArray readWhole(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        throw AppError::cannotRead(path, in.errorString());
    }
    return in.readAll();
}

// Each page's text followed by a form feed, as the extractor writes them.
void writePages(const QList<QByteArray>& texts, const QString& path) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw AppError::cannotWrite(path, out.errorString());
    }
    for (const QByteArray& text : texts) {
        if (out.write(text) != text.size() || !out.putChar('\f')) {
            throw AppError::cannotWrite(path, out.errorString());
        }
    }
    out.close();
    if (out.error() != QFileDevice::NoError) {
        throw AppError::cannotWrite(path, out.errorString());
    }
}

}  // namespace

ToolResult RecognizeKeptText(Host& host, const Recognition& what, const OcrCache& cache,
                             const QString& textFile, const WaitProgress& progress) {
    // Without a content hash the key would not name the document, so nothing is looked up or
    // stored.
    const bool kept = !what.contentHash.isEmpty();
    OcrPageKey key{what.contentHash, 0, what.languages, OcrDataVersion(what.languages), kOcrDpi};
    QList<QByteArray> texts(what.pages.size());
    QList<qsizetype> unread;  // positions in `what.pages`
    for (qsizetype i = 0; i < what.pages.size(); ++i) {
        key.page = what.pages[i];
        std::optional<QByteArray> text = kept ? cache.find(key) : std::nullopt;
        if (text) {
            texts[i] = std::move(*text);
        } else {
            unread.append(i);
        }
    }
    if (!unread.isEmpty()) {
        QList<int> unreadPages;
        for (const qsizetype i : unread) {
            unreadPages.append(what.pages[i]);
        }
        const ToolResult result =
            RecognizeText(host, what.document, textFile, progress, PageListText(unreadPages),
                          what.languages, what.jobs);
        if (!result.succeeded()) {
            return result;
        }
        // The program ends every page with a form feed and puts none inside one.
        const QList<QByteArray> read = readWhole(textFile).split('\f');
        // A complete output gives one piece per page plus an empty one after the last form feed.
        // For example, 3 unread pages give 4 pieces. Any other count means the pieces cannot be
        // matched to pages for certain, so nothing is stored, though the texts are still used.
        const bool whole = read.size() == unread.size() + 1;
        for (qsizetype n = 0; n < unread.size(); ++n) {
            const qsizetype i = unread[n];
            // Pages past the end of a short output are written empty.
            texts[i] = n < read.size() ? read[n] : QByteArray();
            key.page = what.pages[i];
            // A blank page is quick to read again; an empty text may also be a page that failed.
            if (kept && whole && !texts[i].trimmed().isEmpty()) {
                cache.store(key, texts[i]);
            }
        }
        if (kept) {
            // Trimmed once after all the stores, not after each one.
            cache.trim();
        }
    }
    // Rewrites the text file with kept and new pages together in the requested order, replacing
    // the program's output.
    writePages(texts, textFile);
    return {};
}

}  // namespace pv
