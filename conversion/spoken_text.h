#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace pv {

// What of a document's text is read aloud besides its sentences.
struct TextShaping {
    bool skipPageFurniture = true;  // running heads, running feet and page numbers
    bool skipContents = false;      // pages of contents or index entries
};

// A mark to place in the spoken text (see SpeechEngine): on page `page` of the extractor's text
// (counted from 0), before the line where the words of `heading` begin, else before the page's
// first line. A mark whose line is not read goes with the next line that is.
struct PageMark {
    int page = 0;
    QString heading;
    QChar mark;
};

// Where the words of `heading` begin among `lines`, ignoring case, punctuation and line breaks:
// the first place where they start a line, else (for a heading of three words or more) the first
// place at all; -1 when they are not there.
int FindHeading(const QStringList& lines, const QString& heading);

// Lines at the top or bottom of a page (the first and last two) that are only a page number,
// arabic or roman, with or without "Page".
bool IsPageNumberLine(const QString& line);
// The form a running head is compared in: lowercased, digits left out, spaces collapsed.
QString FurnitureKey(const QString& line);
// A page made mostly of entries that end in a page number or hold a dot leader.
bool IsContentsPage(const QStringList& lines);

// Turns the extractor's text (octal escapes, pages ended by form feeds) into the text to speak,
// as UTF-8 lines: page furniture dropped so that a sentence runs on across the page break, a word
// split by a hyphen at a line's end joined again, and contents pages dropped on request. Reads
// the text twice and keeps only a count per candidate line, so memory does not grow with the
// book. Returns whether anything is left to speak. Throws AppError when a file cannot be read or
// written. `eachPage` runs after every page (the caller pumps events there). `marks`, in page
// order, are placed in the text; characters of the document that would read as marks are not.
bool ShapeSpokenText(const QString& extracted, const QString& shaped, const TextShaping& shaping,
                     const std::function<void()>& eachPage = {}, const QList<PageMark>& marks = {});

}  // namespace pv
