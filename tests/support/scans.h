#pragma once

#include <QList>
#include <QString>

namespace pv::test {

// A corpus book's path; the test fails when the corpus is not there.
QString CorpusBook(const char* name);

// A copy of `book` at `copy` whose `stripped` pages (1-based) lost their text layer: real scans
// whose true text is known.
void CopyWithoutText(const QString& book, const QString& copy, const QList<int>& stripped);

// The text layer of one page, as UTF-8.
QString TextLayerOf(const QString& book, int page);

// The share of the reference's words (three letters or more) found in the recognised text, case
// and spacing aside: a text layer splits and joins words where recognition does not.
double WordRecall(const QString& reference, const QString& recognised);

// The words of `page` (six letters or more) that none of `others` holds, one a line: what tells
// that page apart in a text that holds them all.
QString WordsOnlyIn(const QString& page, const QStringList& others);

// Where the reference's words stand in the recognised text (the median place of those found,
// letters alone counted); -1 when none is found. Tells the order of pages in a text.
qsizetype WordPlace(const QString& reference, const QString& recognised);

}  // namespace pv::test
