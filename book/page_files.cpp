/*
 * Sorts a document's pages into missing page files, damaged pages and readable ones, using facts
 * already read. For indirect documents it also probes that each page file can be opened.
 */
#include "book/page_files.h"

#include "book/document_facts.h"
#include "core/file_probe.h"
#include "core/path_utils.h"

namespace pv {

PageFiles PageFilesFrom(const DocumentFacts& facts, const QString& document) {
    PageFiles result;
    if (!facts.read) {
        return result;
    }
    // An indirect type with no page list is treated as not indirect, so no files are checked.
    result.indirect = facts.type == u"indirect" && !facts.pages.isEmpty();
    result.pageCount = facts.pageCount;
    const QString folder = FolderPart(document);
    for (int page = 1; page <= result.pageCount; ++page) {
        // The decoder opens a page file by its id, beside the index.
        const QString& name = facts.pages[page - 1].id;
        if (result.indirect &&
            (name.isEmpty() || name.contains(u'/') || !IsOpenableFile(folder + name))) {
            result.missing.append(name);
        } else if (facts.pageText.value(page - 1) == DocumentFacts::PageText::Failed) {
            result.damaged.append(page);
        } else {
            result.presentPages.append(page);
            if (facts.pageText.value(page - 1) == DocumentFacts::PageText::None) {
                result.withoutText.append(page);
            }
        }
    }
    return result;
}

}  // namespace pv
