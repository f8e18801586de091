#pragma once

#include <QIODevice>
#include <QString>

#include "core/host.h"
#include "text/spoken_symbols.h"

namespace pv {

class SettingsStore;

// How many commas go after each sentence mark, before each comma and space, and after each
// whole number.
struct PauseCounts {
    int period = 0;
    int comma = 0;
    int space = 0;
    int number = 0;
    static PauseCounts Read(const SettingsStore& store);
};

// A piece closes once it has `lines` - 1 lines or `kiloChars` × 1,024 characters; slower speech
// gets smaller pieces.
struct PieceLimits {
    int lines;
    int kiloChars;
    static PieceLimits ForRate(int rate);
};

// Letters of every alphabet and their combining marks stay, and so do an apostrophe between two
// letters (’ becomes ') and a minus sign before a number ("-7", "−7" become "-7"). Of the rest,
// every character whose Windows-1252 code is 0..255 and is not a digit, a space, one of
// ! , . ; : ? or a symbol the engine reads (% $ + = < > @ & # § / ° ± × ÷ £ ¥ € ‰) becomes a
// space; characters outside that code page stay.
QString CleanTextLine(const QString& line);

// One line made ready for speech: "&#xa0;" removed, a line of capitals in sentence case (the
// case is otherwise kept: the engine hears sentence ends and acronyms by it), digit groups
// joined, symbols said in the language, cleaned, then the pause commas: before each comma that
// is not between digits, after each sentence end (a mark followed by a space or the line's end,
// so never inside "10.4"), one space added at the end of a non-empty line that lacks one (so it
// never runs into the next line), before each space, and after each whole number.
QString MarkupLine(const QString& line, const PauseCounts& pauses, const SpokenSymbols& symbols);

// The next line of a text to speak, read and marked up.
QString NextSpokenLine(QIODevice& text, const PauseCounts& pauses, const SpokenSymbols& symbols);

// "<text path without extension>NNN.txt", the number at least three digits.
QString PieceFileName(const QString& textPath, int piece, const QString& extension = "txt");

// Cuts the text to speak (UTF-8 lines, see ShapeSpokenText) into numbered piece files beside it,
// then deletes it. Returns the number of pieces, at least 1. Symbols are said as `symbols` says
// them.
// When a step fails (it is reported), `failure` gets its description.
int CutIntoPieces(Host& host, const PauseCounts& pauses, int rate, const QString& textPath,
                  const SpokenSymbols& symbols, QString* failure = nullptr);

}  // namespace pv
