#pragma once

#include <QFile>
#include <QStringList>

namespace pv {

// Reads the extractor's text one page at a time (a page ends with a form feed), each line
// decoded and tidied as a real text layer needs: the space the extractor puts after a line's
// last word and the zone separators of scanned books go, soft hyphens inside a word go, and a
// line that ends in a soft hyphen keeps it there so the word is joined with the next line.
// Characters that would read as chapter marks are blanked.
class PageReader {
  public:
    explicit PageReader(const QString& path);
    // The next page's lines; false at the end.
    bool next(QStringList& lines);

    // One raw line made tidy, as above.
    static QString Tidy(const QString& line);

  private:
    QFile file_;
};

}  // namespace pv
