#pragma once

#include <QSet>
#include <QStringList>

namespace pv {

// Footnotes at a page's foot: a line in the lower half of the page that starts with a marker
// (a number of one or two digits, or * † ‡) which the text above carries glued to a word
// ("structure2", "said.*"). The footnotes run from that line to the page's end.
struct Footnotes {
    int firstLine = -1;  // -1: the page has none
    QSet<QString> markers;
};
Footnotes FindFootnotes(const QStringList& lines, const QSet<int>& dropped);

// The line with each marker glued to the end of a word taken off.
QString WithoutMarkers(const QString& line, const QSet<QString>& markers);

}  // namespace pv
