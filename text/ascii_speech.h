#pragma once

#include <QString>

namespace pv {

// A line made ready for speech, spelled in ASCII for an English engine that reads bytes (Flite):
// accents dropped, typographic quotes and dashes made plain, the symbols the English table knows
// said as words, Greek and Cyrillic spelled in Latin letters, any other script dropped. Marks and
// runs of commas are left as they are.
QString AsciiForSpeech(const QString& line);

}  // namespace pv
