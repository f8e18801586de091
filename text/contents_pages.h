#pragma once

#include <QStringList>

namespace pv {

// A page of a table of contents or an index: mostly entries that end in a page number (arabic
// or roman, or a list and ranges of them), hold a dot leader, or have their number on a line of
// its own. A page under a contents heading ("Contents", "Inhalt", "Содержание" …), or one that
// continues such a page (`afterContents`), needs fewer entries. Entries run together on one line
// count one a dot leader; numbers on lines of their own that count up one by one are a listing's
// line numbers, not page numbers.
bool IsContentsPage(const QStringList& lines, bool afterContents = false);

// A line as contents pages have them: an entry ending in its page number or holding a dot leader,
// a number alone, or a line without a letter.
bool IsContentsLine(const QString& line);

// A line that is only the heading of a contents or index page.
bool IsContentsHeading(const QString& line);

}  // namespace pv
