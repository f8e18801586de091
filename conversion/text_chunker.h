#pragma once

#include <QString>

#include "platform/host.h"

namespace pv {

class SettingsStore;

// How many commas go before each sentence mark, comma and space, and after each digit.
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

// Every character whose Windows-1252 code is 0..255 and is not a letter a-z/A-Z, a digit, a
// space or one of ! , . ; ? becomes a space. Characters outside that code page stay.
QString CleanTextLine(const QString& line);

// One line made ready for speech: "&#xa0;" removed, lowercased, cleaned, one space added at the
// end of a non-empty line that lacks one (so it never runs into the next line), then the pause
// commas inserted in the order sentence marks, commas, spaces, digits.
QString MarkupLine(const QString& line, const PauseCounts& pauses);

// "<text path without extension>NNN.txt", the number at least three digits.
QString PieceFileName(const QString& textPath, int piece, const QString& extension = "txt");

// Cuts the extracted text (with the extractor's escapes) into numbered piece files beside it,
// then deletes it. Returns the number of pieces, at least 1. Reads the pause counts from the
// store at each call.
// When a step fails (it is reported), `failure` gets its description.
int CutIntoPieces(Host& host, const SettingsStore& store, int rate, const QString& textPath,
                  QString* failure = nullptr);

}  // namespace pv
