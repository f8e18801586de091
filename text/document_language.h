#pragma once

#include <QString>

namespace pv {

class LanguageGuesser;

// The language of a document's extracted text, as one of the guesser's codes; "" when it cannot
// be told. `hint` is the language the document says it is in (its metadata), already turned into
// one of the guesser's codes, or "". The hint is trusted when the text could be in it, or when
// the text alone tells nothing; a text that is plainly in another language overrules it.
QString DocumentLanguage(const QString& textFile, const LanguageGuesser& guesser,
                         const QString& hint = {});

}  // namespace pv
