/*
 * Picks the DjVu documents to convert and keeps the page files of indirect documents out of them.
 * A file is judged multi-page by its header. Each multi-page file whose facts say "indirect" maps
 * the paths of the page files it names back to itself. DjvuDocumentsBelow uses that map for walked
 * folders, and LeaveOutIndirectPages uses it for named files. SelectDocuments joins both for a
 * library request: it reads further names from a list file, optionally keeps one share by a hash
 * of each path relative to the root, and drops duplicates.
 */
#include "library/library_selection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <cstdio>

#include "book/document_facts.h"
#include "core/file_probe.h"
#include "library/folder_scan.h"

namespace pv {

namespace {

// A multi-page document's first bytes; an indirect index is one, its page files are not.
bool isMultiPage(const QString& path) {
    QFile file(path);
    // The four bytes at offset 12 are compared; a file that cannot be opened, or is shorter than
    // 16 bytes, fails the test.
    return file.open(QIODevice::ReadOnly) && file.read(16).mid(12, 4) == "DJVM";
}

// Of the DjVu files `names` in one folder: each page file an indirect document among them names,
// with that document.
QHash<QString, QString> indirectPagesIn(const QString& folder, const QStringList& names, Host& host,
                                        const QString& workFolder) {
    QHash<QString, QString> indexOf;
    for (const QString& name : names) {
        const QString path = folder + u'/' + name;
        if (isMultiPage(path)) {
            const DocumentFacts facts = ReadDocumentFacts(host, path, workFolder);
            // Only a document whose facts say "indirect" contributes page files.
            if (facts.type == u"indirect") {
                for (const DocumentFacts::Page& page : facts.pages) {
                    // Each page id is taken as a file name beside the index, so the key is the
                    // page file's path in that same folder.
                    indexOf.insert(folder + u'/' + page.id, path);
                }
            }
        }
    }
    return indexOf;
}

QStringList djvuFilesIn(const QString& folder) {
    QStringList names = ListFilesInFolder(folder, QStringLiteral("*"));
    // Only openable files with a ".djvu" or ".djv" name, in any case, remain.
    names.removeIf([](const QString& name) { return !IsDjvuName(name); });
    return names;
}

// The DjVu documents of one folder, less the page files its indirect documents name.
QStringList documentsIn(const QString& folder, Host& host, const QString& workFolder) {
    const QStringList names = djvuFilesIn(folder);
    const QHash<QString, QString> pages = indirectPagesIn(folder, names, host, workFolder);
    QStringList found;
    for (const QString& name : names) {
        // Compared as folder + '/' + name, the same form indirectPagesIn uses for its keys.
        if (!pages.contains(folder + u'/' + name)) {
            found.append(folder + u'/' + name);
        }
    }
    return found;
}

}  // namespace

QStringList DjvuDocumentsBelow(const QString& top, Host& host, const QString& workFolder,
                               QStringList* notUtf8) {
    // The folder paths carry a trailing '/' for AddSubfolders and NonUtf8EntriesIn; it is chopped
    // before the per-folder listing, which adds its own separator.
    QStringList folders{top.endsWith(u'/') ? top : top + u'/'};
    AddSubfolders(folders, true, host);
    QStringList documents;
    for (QString folder : folders) {
        if (notUtf8 != nullptr) {
            *notUtf8 += NonUtf8EntriesIn(folder);
        }
        folder.chop(1);
        documents += documentsIn(folder, host, workFolder);
    }
    return documents;
}

QStringList LeaveOutIndirectPages(const QStringList& documents, Host& host,
                                  const QString& workFolder, QStringList& problems,
                                  const std::function<bool(const QString&)>& mine) {
    // A page file is one page, never a multi-page document: only folders that hold a named
    // single-page file are looked into.
    QSet<QString> folders;
    for (const QString& document : documents) {
        // Names that are not DjVu or cannot be opened pass through untouched and cause no folder
        // to be read.
        if (IsDjvuName(document) && IsOpenableFile(document) && !isMultiPage(document)) {
            folders.insert(QFileInfo(document).absolutePath());
        }
    }
    QHash<QString, QString> indexOf;
    for (const QString& folder : folders) {
        indexOf.insert(indirectPagesIn(folder, djvuFilesIn(folder), host, workFolder));
    }
    // With no page file found, the list comes back unchanged, order and all.
    if (indexOf.isEmpty()) {
        return documents;
    }
    const QSet<QString> named(documents.cbegin(), documents.cend());
    QStringList kept;
    for (const QString& document : documents) {
        // Looked up by absolute path, the form the folder keys were built from.
        const QString index = indexOf.value(QFileInfo(document).absoluteFilePath());
        if (index.isEmpty()) {
            kept.append(document);
        } else if (!named.contains(index) && (!mine || mine(document))) {
            problems.append(document +
                            QStringLiteral(" (it is a page of the document %1: convert that "
                                           "instead)")
                                .arg(index));
        }
    }
    return kept;
}

namespace {

// The paths a list names: one a line, or NUL-separated; empty lines are no paths.
std::optional<QStringList> readList(const QString& file, bool nulSeparated) {
    QFile in;
    // The name "-" reads standard input.
    const bool open = file == u"-" ? in.open(stdin, QIODevice::ReadOnly)
                                   : (in.setFileName(file), in.open(QIODevice::ReadOnly));
    if (!open) {
        return std::nullopt;
    }
    const QByteArray all = in.readAll();
    QStringList paths;
    for (const QByteArray& line : all.split(nulSeparated ? '\0' : '\n')) {
        // With newline separation a trailing carriage return is cut, so CRLF lists work;
        // NUL-separated names are taken byte for byte.
        const QByteArray path = nulSeparated ? line : line.endsWith('\r') ? line.chopped(1) : line;
        if (!path.isEmpty()) {
            // decodeName turns the bytes into a path with the local file-name encoding.
            paths.append(QFile::decodeName(path));
        }
    }
    return paths;
}

}  // namespace

std::optional<Shard> Shard::Parse(const QString& text) {
    const QStringList parts = text.split(u'/');
    bool indexOk = false;
    bool countOk = false;
    if (parts.size() != 2) {
        return std::nullopt;
    }
    const int index = parts[0].toInt(&indexOk);
    const int count = parts[1].toInt(&countOk);
    // Accepts "I/N" with 1 ≤ I ≤ N: "2/5" gives index 2 of 5, while "0/5", "6/5" and "2/0" are
    // refused.
    if (!indexOk || !countOk || count < 1 || index < 1 || index > count) {
        return std::nullopt;
    }
    return Shard{index, count};
}

bool Shard::takes(const QString& relativePath) const {
    // A hash every machine computes alike, whatever its Qt or its byte order.
    const QByteArray digest =
        QCryptographicHash::hash(relativePath.toUtf8(), QCryptographicHash::Sha256);
    // The first 8 digest bytes are read big-endian. With count 3, a value of 10 gives 10 % 3 = 1,
    // which share 2 takes.
    const quint64 value = qFromBigEndian<quint64>(digest.constData());
    return static_cast<int>(value % static_cast<quint64>(count)) == index - 1;
}

QString RelativeToRoot(const QString& path, const QString& root) {
    if (root.isEmpty()) {
        return path;
    }
    const QString relative = QDir(root).relativeFilePath(path);
    // A path outside the root keeps its full form: with root /lib, /lib/a/b.djvu gives a/b.djvu,
    // but /other/x.djvu stays /other/x.djvu.
    return relative.startsWith(QStringLiteral("../")) ? path : relative;
}

LibrarySelection SelectDocuments(const LibraryRequest& request, Host& host,
                                 const QString& workFolder) {
    LibrarySelection selection;
    if (!request.root.isEmpty()) {
        selection.root = QDir::cleanPath(QFileInfo(request.root).absoluteFilePath());
    }
    // Relative names are taken from the root, or from the current folder when there is no root.
    const QDir base(selection.root.isEmpty() ? QDir::currentPath() : selection.root);
    QStringList named = request.paths;
    if (!request.filesFrom.isEmpty()) {
        const std::optional<QStringList> listed = readList(request.filesFrom, request.nulSeparated);
        if (!listed) {
            // An unreadable list is reported, and the other named paths are still used.
            selection.problems.append(request.filesFrom + QStringLiteral(" (it cannot be read)"));
        } else {
            named += *listed;
        }
    }
    // Every document named before the shares are taken: an indirect document's page files go
    // whichever share its index falls in.
    QStringList files;
    QStringList found;
    for (const QString& name : named) {
        const QString path = QDir::cleanPath(base.absoluteFilePath(name));
        // With walk, a folder gives the DjVu documents below it; without it, a folder is kept as a
        // named path like any file.
        if (request.walk && IsFolder(path)) {
            found += DjvuDocumentsBelow(path, host, workFolder, &selection.notUtf8);
        } else {
            files.append(path);
            found.append(path);
        }
    }
    // Each share names only its own documents' faults, so N shares do not say each one N times.
    const auto mine = [&request, &selection](const QString& path) {
        return !request.shard || request.shard->takes(RelativeToRoot(path, selection.root));
    };
    // Only the named files are checked here; walked folders already had their page files left out
    // by DjvuDocumentsBelow.
    const QStringList kept =
        LeaveOutIndirectPages(files, host, workFolder, selection.problems, mine);
    // Names that are not UTF-8 are reported only by the share that would take them.
    selection.notUtf8.removeIf([&mine](const QString& path) { return !mine(path); });
    // pages ends up holding the named files that LeaveOutIndirectPages dropped.
    QSet<QString> pages(files.cbegin(), files.cend());
    for (const QString& document : kept) {
        pages.remove(document);
    }
    QSet<QString> seen;
    for (const QString& document : found) {
        const QString relative = RelativeToRoot(document, selection.root);
        if (pages.contains(document)) {
            continue;
        }
        // The share is decided on the root-relative path, so machines given the same root split
        // alike. seen keeps a document that was named twice only once, at its first place.
        if ((!request.shard || request.shard->takes(relative)) && !seen.contains(document)) {
            seen.insert(document);
            selection.documents.append(document);
        }
    }
    return selection;
}

}  // namespace pv
