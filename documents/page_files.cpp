/*
 * Checks the page files an indirect DjVu index names: each page id from the document facts must be
 * a plain name of an openable file in the index's folder, or it is counted as missing.
 */
#include "documents/page_files.h"

#include "base/path_utils.h"
#include "documents/document_facts.h"
#include "platform/file_probe.h"

namespace pv {

QString PageFiles::missingText() const {
    return QStringLiteral("%1 of %2 pages are missing").arg(missing.size()).arg(pageCount);
}

PageFiles PageFilesFrom(const DocumentFacts& facts, const QString& document) {
    PageFiles result;
    // Unread facts, another type, or no pages give the default result, with indirect false.
    if (!facts.read || facts.type != u"indirect" || facts.pages.isEmpty()) {
        return result;
    }
    result.indirect = true;
    result.pageCount = static_cast<int>(facts.pages.size());
    const QString folder = FolderPart(document);
    for (int page = 1; page <= result.pageCount; ++page) {
        // The decoder opens a page file by its id, beside the index.
        const QString& name = facts.pages[page - 1].id;
        // An empty id or one containing "/" is counted as missing without probing the file system.
        if (!name.isEmpty() && !name.contains(u'/') && IsOpenableFile(folder + name)) {
            result.presentPages.append(page);
        } else {
            result.missing.append(name);
        }
    }
    return result;
}

PageFiles ReadPageFiles(Host& host, const QString& document, const QString& workFolder,
                        int stallSeconds) {
    return PageFilesFrom(ReadDocumentFacts(host, document, workFolder, stallSeconds), document);
}

}  // namespace pv
