/*
 * Hashes a document's content into an identity: first the document file's bytes and its length,
 * then, for an indirect document only, each page file's id and byte count in page order.
 * JoinedContentHash hashes a list of such identities in their given order.
 */
#include "book/document_identity.h"

#include "book/document_facts.h"
#include "book/page_files.h"
#include "core/content_hash.h"
#include "core/path_utils.h"

namespace pv {

QString DocumentContentHash(const QString& document, const DocumentFacts& facts) {
    ContentHash hash;
    const qint64 bytes = hash.addFile(document);
    if (bytes < 0) {
        return {};
    }
    hash.add("document " + QByteArray::number(bytes) + '\n');
    const PageFiles pages = PageFilesFrom(facts, document);
    if (!pages.indirect) {
        return hash.hex();
    }
    const QString folder = FolderPart(document);
    for (int page = 1; page <= pages.pageCount; ++page) {
        const QString& name = facts.pages[page - 1].id;
        // A damaged page file is hashed too: another damage is another document.
        const qint64 pageBytes = pages.missing.contains(name) ? -1 : hash.addFile(folder + name);
        hash.add(name.toUtf8() + ' ' + QByteArray::number(pageBytes) + '\n');
    }
    return hash.hex();
}

QString JoinedContentHash(const QStringList& contentHashes) {
    ContentHash hash;
    hash.add("joined\n");
    for (const QString& one : contentHashes) {
        // An empty hash is written as "-", so an unreadable document still keeps its place in the
        // order.
        hash.add((one.isEmpty() ? QStringLiteral("-") : one).toLatin1() + '\n');
    }
    return hash.hex();
}

}  // namespace pv
