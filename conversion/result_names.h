#pragma once

#include <QSet>
#include <QString>

namespace pv {

// Gives each result of one run a path of its own: when two listed documents would give the same
// MP3 ("a/book.djvu" and "b/book.djvu" into one folder), the later one becomes "book (2).mp3".
class ResultNames {
  public:
    // `wanted` when this run has not given it out yet, else the first free "name (N).ext".
    QString claim(const QString& wanted);

  private:
    QSet<QString> taken_;
};

// "/out/book.mp3" with 2 gives "/out/book (2).mp3".
QString NumberedName(const QString& path, int number);

}  // namespace pv
