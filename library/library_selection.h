#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace pv {

class Host;

// One share of a library, the same on every machine: shard `index` (1-based) of `count`.
struct Shard {
    int index = 1;
    int count = 1;
    // "2/5"; nothing unless 1 <= K <= N.
    static std::optional<Shard> Parse(const QString& text);
    // Whether the document at `relativePath` (to the library's root) falls in this share.
    bool takes(const QString& relativePath) const;
};

// What the command line names to convert: documents, folders to walk, a list of paths.
struct LibraryRequest {
    QStringList paths;  // documents, and folders when `walk`
    bool walk = false;  // folders are walked for every DjVu document below them
    QString root;       // what relative paths are taken from, and what the output mirrors
    QString filesFrom;  // a file of paths, "-" for standard input; "" for none
    bool nulSeparated = false;
    std::optional<Shard> shard;
};

struct LibrarySelection {
    QStringList documents;  // absolute paths, in a stable order
    QString root;           // absolute; "" when none was given
    QStringList problems;   // what could not be taken, each with why
    QStringList notUtf8;    // documents and folders found whose names are not UTF-8, escaped
};

// The documents a request names. A folder gives every DjVu document (.djvu, .djv in any case)
// below it, but not the page files of an indirect document whose index lies beside them. With
// a shard, only its share is kept.
LibrarySelection SelectDocuments(const LibraryRequest& request, Host& host,
                                 const QString& workFolder);

// Every DjVu document below `folder` (.djvu, .djv, in any case), without the page files of an
// indirect document whose index lies beside them; `workFolder` takes the facts program's output.
// `notUtf8`, when given, gets the documents and folders left out for a name that is not UTF-8.
QStringList DjvuDocumentsBelow(const QString& folder, Host& host, const QString& workFolder,
                               QStringList* notUtf8 = nullptr);

// `documents` without the page files of an indirect document in the same folder: such a page is
// part of its document, never a book of its own. One whose document is not in `documents`
// gets a line in `problems` naming the document to convert instead.
// `mine`, when set, says which of those lines this run gives (one share of a library gives only
// its own).
QStringList LeaveOutIndirectPages(const QStringList& documents, Host& host,
                                  const QString& workFolder, QStringList& problems,
                                  const std::function<bool(const QString&)>& mine = {});

// `path` relative to `root` ("a/b/book.djvu"); the path itself when it is not below it.
QString RelativeToRoot(const QString& path, const QString& root);

}  // namespace pv
