/*
 * Turns the parsed facts of the document-facts program into a BookInfo. It copies the pages and
 * readability, takes title, author, language and cover from the metadata, and resolves each
 * outline target to a page. A reference is tried as a plain page number first, then as a page id,
 * then as a page title; among pages that share an id or a title, the first one wins.
 */
#include "book/book_info.h"

#include <QHash>
#include <algorithm>

#include "book/document_facts.h"
#include "book/facts_protocol.h"
#include "core/path_utils.h"

namespace pv {

QString TitleOf(const BookInfo& info, const QString& document) {
    return info.title.isEmpty() ? StripExtension(FileNamePart(document)) : info.title;
}

BookInfo BookInfoFrom(const DocumentFacts& facts, const QString& document) {
    BookInfo info;
    info.pageFiles = PageFilesFrom(facts, document);
    info.read = facts.read;
    info.outlineCut = facts.outlineCut;
    info.pageCount = facts.pageCount;
    QHash<QString, int> pageById;
    QHash<QString, int> pageByTitle;  // a target names the page's id first, else its title
    // Pages are counted from 1, matching the numbers that targets use.
    for (int page = 1; page <= facts.pages.size(); ++page) {
        const DocumentFacts::Page& p = facts.pages[page - 1];
        // Only the first page with a given id is recorded, so later duplicates are never reached.
        if (!p.id.isEmpty() && !pageById.contains(p.id)) {
            pageById.insert(p.id, page);
        }
        if (!p.title.isEmpty() && !pageByTitle.contains(p.title)) {
            pageByTitle.insert(p.title, page);
        }
    }
    // "12" is page 12, anything else a page's id or title; 0 for no page of the document.
    const auto pageNamed = [&](const QString& target) {
        bool number = false;
        const int page = target.toInt(&number);
        // "+3" and "-3" parse as numbers but are looked up as names. An out-of-range number such
        // as "999" gives 0 and is not looked up by name.
        if (number && !target.startsWith(u'+') && !target.startsWith(u'-')) {
            return page >= 1 && page <= info.pageCount ? page : 0;
        }
        // The id lookup wins over the title lookup, and 0 means neither matched.
        return pageById.value(target, pageByTitle.value(target, 0));
    };
    // A key that appears twice keeps its last value.
    for (const auto& [key, value] : facts.metadata) {
        const QString name = key.toLower();
        if (name == u"title") {
            info.title = value.simplified();
        } else if (name == u"author") {
            info.author = value.simplified();
        } else if (name == u"language" || name == u"lang") {
            info.language = value.simplified();
        } else if (name == u"cover") {
            const QString target = value.trimmed();
            // An unresolved cover gives 0, which max turns into page 1.
            info.coverPage =
                std::max(1, pageNamed(target.startsWith(u'#') ? target.mid(1) : target));
        }
    }
    info.outline.reserve(facts.outline.size());
    for (const DocumentFacts::Bookmark& mark : facts.outline) {
        OutlineEntry entry{mark.title.simplified(), 0, mark.depth};
        // A target without "#" points outside the document and keeps page 0.
        if (mark.target.startsWith(u'#')) {
            entry.page = pageNamed(mark.target.mid(1));
        }
        info.outline.append(entry);
    }
    return info;
}

BookInfo ReadBookInfo(Host& host, const QString& document, const QString& workFolder,
                      int stallSeconds) {
    return BookInfoFrom(ReadDocumentFacts(host, document, workFolder, stallSeconds), document);
}

QString OutlineCutReason() {
    // The shift turns kMostOutlineBytes into whole megabytes.
    return QStringLiteral(
               "outline entries deeper than %1 levels or past the first %2 "
               "(or %3 MB of titles) were left out")
        .arg(kMostOutlineDepth)
        .arg(kMostOutlineEntries)
        .arg(kMostOutlineBytes >> 20);
}

}  // namespace pv
