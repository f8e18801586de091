/*
 * Turns a request into an ordered, duplicate-free list of absolute document paths, plus messages
 * about a list file that could not be read. Named paths and the paths read from a list file are
 * resolved against the root or the current folder. When walking, folders are expanded through
 * AddSubfolders and scanned for DjVu names, dropping the page files of indirect documents. An
 * optional shard keeps only the paths whose hash, taken over the path relative to the root, falls
 * in its slot, so separate runs splitting one library agree on which run takes which document.
 */
#include "documents/library_selection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <cstdio>

#include "documents/document_facts.h"
#include "documents/folder_scan.h"
#include "platform/file_probe.h"

namespace pv {

namespace {

// The match ignores case, so "BOOK.DJV" counts.
bool isDjvuName(const QString& name) {
    return name.endsWith(QStringLiteral(".djvu"), Qt::CaseInsensitive) ||
           name.endsWith(QStringLiteral(".djv"), Qt::CaseInsensitive);
}

// A multi-page document's first bytes; an indirect index is one, its page files are not.
bool isMultiPage(const QString& path) {
    QFile file(path);
    // Compares the four bytes at offset 12; a file that cannot be opened or is shorter than 16
    // bytes gives false.
    return file.open(QIODevice::ReadOnly) && file.read(16).mid(12, 4) == "DJVM";
}

// The DjVu documents of one folder, less the page files its indirect documents name.
QStringList documentsIn(const QString& folder, Host& host, const QString& workFolder) {
    QStringList found;
    QSet<QString> components;
    for (const QString& name : ListFilesInFolder(folder, QStringLiteral("*"))) {
        if (!isDjvuName(name)) {
            continue;
        }
        const QString path = folder + u'/' + name;
        found.append(path);
        if (isMultiPage(path)) {
            // Facts are read only for multi-page files, so single-page files cost no tool run.
            const DocumentFacts facts = ReadDocumentFacts(host, path, workFolder);
            if (facts.type == u"indirect") {
                for (const DocumentFacts::Page& page : facts.pages) {
                    components.insert(folder + u'/' + page.id);
                }
            }
        }
    }
    // Removal waits until the whole folder is listed, so a page file sorted before its index is
    // still dropped.
    found.removeIf([&components](const QString& path) { return components.contains(path); });
    return found;
}

}  // namespace

QStringList DjvuDocumentsBelow(const QString& top, Host& host, const QString& workFolder) {
    // AddSubfolders expects folders ending in "/"; the slash is chopped again before names are
    // joined with "/".
    QStringList folders{top.endsWith(u'/') ? top : top + u'/'};
    AddSubfolders(folders, true, host);
    QStringList documents;
    for (QString folder : folders) {
        folder.chop(1);
        documents += documentsIn(folder, host, workFolder);
    }
    return documents;
}

namespace {

// The paths a list names: one a line, or NUL-separated; empty lines are no paths.
std::optional<QStringList> readList(const QString& file, bool nulSeparated) {
    QFile in;
    // "-" reads standard input.
    const bool open = file == u"-" ? in.open(stdin, QIODevice::ReadOnly)
                                   : (in.setFileName(file), in.open(QIODevice::ReadOnly));
    if (!open) {
        return std::nullopt;
    }
    const QByteArray all = in.readAll();
    QStringList paths;
    for (const QByteArray& line : all.split(nulSeparated ? '\0' : '\n')) {
        // In line mode a trailing CR is dropped, so CRLF lists work; NUL-separated entries are
        // kept byte for byte.
        const QByteArray path = nulSeparated ? line : line.endsWith('\r') ? line.chopped(1) : line;
        if (!path.isEmpty()) {
            paths.append(QFile::decodeName(path));
        }
    }
    return paths;
}

}  // namespace

// "2/5" gives index 2 of 5, while "0/5", "6/5", "2" and "a/5" give nullopt.
std::optional<Shard> Shard::Parse(const QString& text) {
    const QStringList parts = text.split(u'/');
    bool indexOk = false;
    bool countOk = false;
    if (parts.size() != 2) {
        return std::nullopt;
    }
    const int index = parts[0].toInt(&indexOk);
    const int count = parts[1].toInt(&countOk);
    if (!indexOk || !countOk || count < 1 || index < 1 || index > count) {
        return std::nullopt;
    }
    return Shard{index, count};
}

bool Shard::takes(const QString& relativePath) const {
    // A hash every machine computes alike, whatever its Qt or its byte order.
    const QByteArray digest =
        QCryptographicHash::hash(relativePath.toUtf8(), QCryptographicHash::Sha256);
    // The first eight digest bytes are read as a big-endian number. With count 3, index 2 takes
    // the paths whose number mod 3 is 1, so each path falls in exactly one shard of a given count.
    const quint64 value = qFromBigEndian<quint64>(digest.constData());
    return static_cast<int>(value % static_cast<quint64>(count)) == index - 1;
}

QString RelativeToRoot(const QString& path, const QString& root) {
    if (root.isEmpty()) {
        return path;
    }
    const QString relative = QDir(root).relativeFilePath(path);
    // A path outside the root keeps its full form, so its shard depends on the absolute path.
    return relative.startsWith(QStringLiteral("../")) ? path : relative;
}

LibrarySelection SelectDocuments(const LibraryRequest& request, Host& host,
                                 const QString& workFolder) {
    LibrarySelection selection;
    if (!request.root.isEmpty()) {
        // The root is made absolute and cleaned so that relative paths are computed from one
        // stable form.
        selection.root = QDir::cleanPath(QFileInfo(request.root).absoluteFilePath());
    }
    const QDir base(selection.root.isEmpty() ? QDir::currentPath() : selection.root);
    QStringList named = request.paths;
    if (!request.filesFrom.isEmpty()) {
        const std::optional<QStringList> listed = readList(request.filesFrom, request.nulSeparated);
        // An unreadable list adds a problem, but the named paths are still processed.
        if (!listed) {
            selection.problems.append(request.filesFrom + QStringLiteral(" (it cannot be read)"));
        } else {
            named += *listed;
        }
    }
    QSet<QString> seen;
    for (const QString& name : named) {
        const QString path = QDir::cleanPath(base.absoluteFilePath(name));
        // Without walking, or for anything that is not a folder, the path is taken as it is, even
        // if it does not exist.
        const QStringList found = request.walk && IsFolder(path)
                                      ? DjvuDocumentsBelow(path, host, workFolder)
                                      : QStringList{path};
        for (const QString& document : found) {
            const QString relative = RelativeToRoot(document, selection.root);
            // The shard filter comes before the duplicate check, which compares absolute paths and
            // keeps the first occurrence in order.
            if ((!request.shard || request.shard->takes(relative)) && !seen.contains(document)) {
                seen.insert(document);
                selection.documents.append(document);
            }
        }
    }
    return selection;
}

}  // namespace pv
