#include "text/ascii_speech.h"

#include "core/speech_marks.h"
#include "text/spoken_symbols.h"

namespace pv {

namespace {

struct Spelling {
    char16_t character;
    const char* ascii;
};

// Letters that do not fall apart into a base letter and an accent, and punctuation with a plain
// form. A dash is "--", where Flite makes a phrase break as at a comma, because a comma here
// could join a run of commas and become a pause.
constexpr Spelling kSpellings[] = {
    {u'ß', "ss"},    {u'ẞ', "SS"},    {u'æ', "ae"},    {u'Æ', "AE"},    {u'œ', "oe"},
    {u'Œ', "OE"},    {u'ø', "o"},     {u'Ø', "O"},     {u'ł', "l"},     {u'Ł', "L"},
    {u'đ', "d"},     {u'Đ', "D"},     {u'þ', "th"},    {u'Þ', "Th"},    {u'ð', "d"},
    {u'Ð', "D"},     {u'ı', "i"},     {u'ħ', "h"},     {u'Ħ', "H"},     {u'ŋ', "ng"},
    {u'Ŋ', "Ng"},    {u'‘', "'"},     {u'’', "'"},     {u'‚', "'"},     {u'‛', "'"},
    {u'′', "'"},     {u'‹', "'"},     {u'›', "'"},     {u'“', "\""},    {u'”', "\""},
    {u'„', "\""},    {u'‟', "\""},    {u'″', "\""},    {u'«', "\""},    {u'»', "\""},
    {u'–', " -- "},  {u'—', " -- "},  {u'―', " -- "},  {u'−', "-"},     {u'‐', "-"},
    {u'‑', "-"},     {u'…', "..."},   {u'⁄', "/"},     {u'\u00AD', ""}, {u'\u200B', ""},
    {u'\u200C', ""}, {u'\u200D', ""}, {u'\uFEFF', ""},
};

// Greek and Russian letters in Latin letters, lower case, from α and а on.
constexpr const char* kGreek[] = {"a", "v", "g", "d", "e",  "z",  "i", "th", "i",
                                  "k", "l", "m", "n", "x",  "o",  "p", "r",  "s",
                                  "s", "t", "y", "f", "ch", "ps", "o"};
constexpr const char* kGreekNames[] = {
    "alpha", "beta",   "gamma",   "delta", "epsilon", "zeta",    "eta",  "theta", "iota",
    "kappa", "lambda", "mu",      "nu",    "xi",      "omicron", "pi",   "rho",   "sigma",
    "sigma", "tau",    "upsilon", "phi",   "chi",     "psi",     "omega"};
constexpr const char* kCyrillic[] = {"a",  "b",  "v",  "g",    "d", "e", "zh", "z", "i",  "y", "k",
                                     "l",  "m",  "n",  "o",    "p", "r", "s",  "t", "u",  "f", "kh",
                                     "ts", "ch", "sh", "shch", "",  "y", "",   "e", "yu", "ya"};
constexpr Spelling kMoreCyrillic[] = {{u'ё', "yo"}, {u'і', "i"}, {u'ї', "yi"},
                                      {u'є', "ye"}, {u'ґ', "g"}, {u'ў', "w"}};

QString capitalised(const char* ascii, bool upper) {
    QString s = QString::fromLatin1(ascii);
    if (upper && !s.isEmpty()) {
        s[0] = s[0].toUpper();
    }
    return s;
}

// The Greek letter (lower case, without accents) at 0..24, or -1.
int greekIndex(QChar c) {
    const char16_t lower = c.toLower().unicode();
    return lower >= u'α' && lower <= u'ω' ? lower - u'α' : -1;
}

// Greek and Cyrillic letters in Latin letters; a null string for any other character.
QString transliterated(QChar c) {
    const bool upper = c.isUpper();
    const char16_t lower = c.toLower().unicode();
    if (const int g = greekIndex(c); g >= 0) {
        return capitalised(kGreek[g], upper);
    }
    if (lower >= u'а' && lower <= u'я') {
        return capitalised(kCyrillic[lower - u'а'], upper);
    }
    for (const Spelling& s : kMoreCyrillic) {
        if (s.character == lower) {
            return capitalised(s.ascii, upper);
        }
    }
    return {};
}

bool isLetterAt(const QString& text, qsizetype i) {
    return i >= 0 && i < text.size() && (text[i].isLetter() || text[i].isMark());
}

void appendSpace(QString& out) {
    if (!out.endsWith(u' ')) {
        out += u' ';
    }
}

void appendAscii(QString& out, const QString& ascii) {
    for (const QChar c : ascii) {
        if (c == u' ') {
            appendSpace(out);
        } else {
            out += c;
        }
    }
}

// Appends the ASCII spelling of a character that has one of its own; false when it has none.
bool spelled(QChar c, QString& out) {
    if (c.isSpace()) {
        appendSpace(out);
        return true;
    }
    for (const Spelling& s : kSpellings) {
        if (s.character == c.unicode()) {
            appendAscii(out, QString::fromLatin1(s.ascii));
            return true;
        }
    }
    const QString latin = transliterated(c);
    if (latin.isNull()) {
        return false;
    }
    out += latin;
    return true;
}

}  // namespace

QString AsciiForSpeech(const QString& input) {
    // Symbols first, while they are still the characters the table knows.
    const QString line = SpokenSymbols::ForLanguage(QStringLiteral("en")).say(input);
    QString out;
    out.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c.unicode() < 0x80 || IsMark(c)) {
            if (c == u' ') {
                appendSpace(out);
            } else {
                out += c;
            }
            continue;
        }
        // A Greek letter standing alone is a name in a formula or a term: "the α particle".
        if (const int g = greekIndex(c);
            g >= 0 && !isLetterAt(line, i - 1) && !isLetterAt(line, i + 1)) {
            out += QString::fromLatin1(kGreekNames[g]);
            continue;
        }
        if (spelled(c, out)) {
            continue;
        }
        // Accents fall off; ligatures and compatibility forms become their plain letters.
        const qsizetype width = c.isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
        const QString parts = line.mid(i, width).normalized(QString::NormalizationForm_KD);
        i += width - 1;
        for (const QChar p : parts) {
            if (p.isMark()) {
                continue;
            }
            if (p.unicode() < 0x80) {
                out += p;
            } else if (!spelled(p, out)) {
                appendSpace(out);  // a script without a spelling here
            }
        }
    }
    return out;
}

}  // namespace pv
