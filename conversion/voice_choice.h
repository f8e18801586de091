#pragma once

#include <QStringList>

#include "speech/voice_list.h"
#include "text/spoken_symbols.h"

namespace pv {

// How symbols are said for a voice: in its language, and in plain ASCII for an engine that reads
// bytes.
SpokenSymbols SymbolsFor(const DocumentVoice& voice);

// The document's language for the tag's language frame (ISO 639-2, "deu"); nothing when it was
// not recognised.
QStringList LanguageTagOf(const DocumentVoice& voice);

}  // namespace pv
