#pragma once

#include <QString>

namespace pv {

// A line written in capitals only (a heading, a running head) in sentence case: the engine
// spells a word of capitals it takes for an acronym ("WHAT IT IS" would be "what I-T is").
// Roman numerals keep their capitals; a line with any small letter is returned as it is, so
// acronyms inside ordinary text keep theirs.
QString SentenceCaseOfCapitals(const QString& line);

}  // namespace pv
