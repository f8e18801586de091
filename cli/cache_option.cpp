/*
 * Adds and handles --clear-cache. Clearing removes the OCR folder under the user cache folder,
 * then the kept audio there, and reports the outcome to the host.
 */
#include "cli/cache_option.h"

#include <QDir>

#include "audio/kept_audio.h"
#include "book/ocr_cache.h"
#include "cli/library_options.h"
#include "core/console_host.h"

namespace pv {

namespace {
const QString kClearCache = QStringLiteral("clear-cache");
}  // namespace

void AddCacheOption(QCommandLineParser& args) {
    args.addOption(
        {kClearCache, QStringLiteral("Remove the recognised text of scanned pages and the audio of "
                                     "unfinished conversions kept in the cache folder "
                                     "($XDG_CACHE_HOME/pagevoice), so they are made again.")});
}

bool OnlyClearsCache(const QCommandLineParser& args) {
    // The run consists of clearing alone only when no document is named, by position or by other
    // options, and voices are not listed.
    return args.isSet(kClearCache) && args.positionalArguments().isEmpty() &&
           !NamesDocumentsOtherwise(args) && !args.isSet(QStringLiteral("list-voices"));
}

bool ClearCacheIfAsked(const QCommandLineParser& args, ConsoleHost& host) {
    if (!args.isSet(kClearCache)) {
        // Not being asked counts as success, so the caller goes on.
        return true;
    }
    const QString folder = OcrCache::UserCacheFolder();
    const OcrCache cache(folder);
    const QString failure = cache.clear();
    // A failed OCR clear returns before the kept audio is touched.
    if (!failure.isEmpty()) {
        host.failure(QStringLiteral("cannot clear the cache: ") + failure);
        return false;
    }
    KeptAudio::ClearAll(folder);
    host.note(QStringLiteral("cleared the cache: ") + QDir::toNativeSeparators(folder));
    return true;
}

}  // namespace pv
