#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace pv {

// What of a document's text is read aloud besides its sentences.
struct TextShaping {
    bool skipPageFurniture = true;  // running heads, running feet, page numbers, letterless lines
    bool skipContents = false;      // pages of contents or index entries
    QString language = QStringLiteral("en");  // the document's: which spelling dictionary joins
    // Words said the user's way besides those of the language's own list (see Pronunciations);
    // "" for none.
    QString pronunciationsFile = {};
};

// A mark to place in the spoken text (see SpeechEngine): on page `page` of the extractor's text
// (counted from 0), before the line where the words of `heading` begin, else before the page's
// first line. A mark whose line is not read goes with the next line that is.
struct PageMark {
    int page = 0;
    QString heading;
    QChar mark;
};

// The line where `heading` begins among `lines` (see HeadingSearch); -1 when it is not there.
int FindHeading(const QStringList& lines, const QString& heading);

// Turns the extractor's text (octal escapes, pages ended by form feeds) into the text to speak,
// as UTF-8 lines with their letter case: page furniture dropped so that a sentence runs on
// across the page break (a running head, a page number, a line without a letter; never a
// section's own heading, a numbered chapter label or a title page), words split at a line's end
// joined again (see HyphenJoiner), footnotes moved after the sentence they interrupt, and
// contents pages dropped on request. Reads the text twice and keeps the book's vocabulary and
// the lines at page edges, not its text. Returns whether anything is left to speak. Throws
// AppError when a file cannot be read or written. `eachPage` runs after every page (the caller
// pumps events there). `marks`, in page order, are placed in the text; characters of the
// document that would read as marks are not. `headingsNotFound` counts the marks whose heading
// is not on its page.
bool ShapeSpokenText(const QString& extracted, const QString& shaped, const TextShaping& shaping,
                     const std::function<void()>& eachPage = {}, const QList<PageMark>& marks = {},
                     int* headingsNotFound = nullptr);

}  // namespace pv
