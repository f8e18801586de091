#pragma once

#include <QString>
#include <QStringList>

namespace pv {

struct DocumentFacts;

// What a document is by its content, wherever it lies and whatever its time: a hash of its
// file and, for an indirect document, of each page file's name and bytes in page order, so a
// changed page file changes it (a missing one counts as missing). `facts` are the document's,
// read already; they name the page files. "" when the document itself cannot be read.
QString DocumentContentHash(const QString& document, const DocumentFacts& facts);

// What a joined result is made from: its documents' content hashes, in their order.
QString JoinedContentHash(const QStringList& contentHashes);

}  // namespace pv
