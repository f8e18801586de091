#pragma once

#include <QSet>
#include <QString>
#include <functional>

namespace pv {

// Gives each result a path of its own. A name is never given to two results of one run
// ("a/book.djvu" and "b/book.djvu" into one folder: the later one becomes "book (2).mp3"), and
// a file already at a name is replaced only when it is the earlier result of the same thing:
// another book's MP3, or any other file, is kept and the result takes the next free number.
class ResultNames;

// Where a result is to go. A name found free may be taken by another process before the result
// is whole, so only a result's own earlier file is ever replaced; when a free name is taken
// meanwhile, `next` gives the next free one.
struct ResultTarget {
    QString wanted;         // the name the result would have if it were free
    QString path;           // the name claimed now; where the result went once it is placed
    bool replaces = false;  // `path` holds this result's own earlier file
    std::function<QString()> next;
};

class ResultNames {
  public:
    // Whether the file at `path` is the earlier result of what is being made now.
    using IsOwn = std::function<bool(const QString& path)>;

    // Of `wanted`, "name (2).ext", "name (3).ext" … that this run has not given out yet: the one
    // where this result's own earlier file stands, so it is made again in place; else the first
    // where nothing stands.
    ResultTarget claim(const QString& wanted, const IsOwn& isOwn);
    // The next of those names that neither this run gave out nor anything stands at.
    QString nextFree(const QString& wanted);

  private:
    QSet<QString> taken_;
};

// "/out/book.mp3" with 2 gives "/out/book (2).mp3".
QString NumberedName(const QString& path, int number);

}  // namespace pv
