#include "text/glued_words.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "text/hyphen_joiner.h"
#include "text/spelling_dictionary.h"

namespace pv {

namespace {

constexpr int kLeastGluedLetters = 8;
constexpr int kMostGluedLetters = 48;     // longer runs are no words of prose
constexpr int kLeastPieceLetters = 4;     // of a piece that is no listed short word
constexpr int kLeastLoneWordLetters = 5;  // of each piece, when none is a listed short word
constexpr int kLeastTwoWordLetters = 12;  // of the word, then: "scriptable" is no "scrip table"
constexpr int kMostPieces = 6;

// The short common words a glued run may hold, by language: articles, prepositions,
// conjunctions, pronouns, numbers. Short pieces are words only when listed here, and a split
// that holds them is the likelier one ("setze ich ein", not "setz eich ein").
const QHash<QString, QStringList>& functionWords() {
    static const QHash<QString, QStringList> words = {
        {QStringLiteral("en"),
         {"a",    "an",   "as",   "at",   "by",   "in",   "is",   "it",  "of",   "on",   "or",
          "to",   "we",   "be",   "no",   "so",   "up",   "if",   "do",  "and",  "the",  "for",
          "with", "from", "into", "are",  "not",  "you",  "how",  "its", "this", "that", "two",
          "one",  "new",  "few",  "any",  "all",  "can",  "may",  "but", "has",  "was",  "more",
          "also", "only", "very", "each", "some", "than", "then", "when"}},
        {QStringLiteral("de"),
         {"am",   "an",  "im",   "in",    "ob",    "so",   "um",    "wo",   "zu",   "da",
          "es",   "er",  "du",   "ab",    "ich",   "und",  "der",   "die",  "das",  "den",
          "dem",  "des", "ein",  "eine",  "einen", "mit",  "auf",   "aus",  "bei",  "für",
          "von",  "wie", "sie",  "wir",   "ist",   "man",  "nicht", "oder", "mehr", "auch",
          "noch", "nur", "sehr", "schon", "zwei",  "alle", "kann",  "wird", "sind"}},
        {QStringLiteral("fr"),
         {"au",   "de",  "du",  "en",  "et",  "il",   "la",   "le",   "ne",   "on",   "ou",
          "se",   "si",  "un",  "ce",  "les", "des",  "une",  "par",  "pour", "dans", "sur",
          "avec", "est", "aux", "qui", "que", "plus", "deux", "tout", "sans", "sont"}},
        {QStringLiteral("ru"),
         {"во",  "до",  "же",  "за",  "из",  "ли",  "на",  "не",  "но",  "об",
          "от",  "по",  "со",  "то",  "для", "как", "что", "это", "при", "или",
          "без", "два", "все", "его", "так", "уже", "под", "над"}},
        {QStringLiteral("es"),
         {"al",  "de",  "el",  "en",  "la",  "lo",   "no",  "se",  "si",  "un",  "es",
          "los", "las", "del", "con", "por", "para", "una", "que", "más", "dos", "sin"}},
        {QStringLiteral("it"),
         {"al", "da",  "di",  "il",  "in",    "la",  "le",  "lo",  "ne",  "si",  "un",
          "se", "per", "con", "del", "della", "che", "una", "gli", "più", "due", "non"}},
    };
    return words;
}

bool isLetter(QChar c) {
    return c.isLetter() || c.isMark();
}

// A line of code or a formula: its words are names, not prose.
bool looksLikeCode(const QString& line) {
    static const QRegularExpression code(QStringLiteral("[{};=$\\\\<>]|\\(\\)|::"));
    return code.match(line).hasMatch();
}

// Whether the sign at `at` makes the word beside it part of an address, a path, a compound or
// a name in code; a full stop, colon or apostrophe only between two letters or digits.
bool joinsNames(const QString& line, qsizetype at) {
    static const QString always = QStringLiteral("/_@\\-#&+");
    static const QString between = QStringLiteral(".:'’");
    const QChar c = line[at];
    if (always.contains(c)) {
        return true;
    }
    return between.contains(c) && at > 0 && at + 1 < line.size() &&
           line[at - 1].isLetterOrNumber() && line[at + 1].isLetterOrNumber();
}

// Whether the word at `at` starts the line or a sentence: else a capital marks a name.
bool startsSentence(const QString& line, qsizetype at) {
    qsizetype i = at - 1;
    while (i >= 0 && !line[i].isLetterOrNumber() && !QStringLiteral(".!?:").contains(line[i])) {
        --i;
    }
    return i < 0 || QStringLiteral(".!?:").contains(line[i]);
}

}  // namespace

GluedWords::GluedWords(const BookVocabulary& vocabulary, const SpellingDictionary* dictionary,
                       const QString& language)
    : vocabulary_(vocabulary),
      dictionary_(dictionary),
      language_(language.section(u'-', 0, 0).section(u'_', 0, 0).toLower()),
      shortWords_(functionWords().value(language_)) {}

bool GluedWords::mayBePiece(const QString& piece) const {
    if (std::any_of(piece.cbegin() + 1, piece.cend(), [](QChar c) { return c.isUpper(); })) {
        return false;  // a capital inside starts the next word
    }
    if (piece.size() < kLeastPieceLetters) {
        // A letter or syllable glued to a word is more often a prefix ("с" + "генерировать",
        // "fra" + "mework") or a name's part ("Lin" + "dem" + "ann").
        return shortWords_.contains(piece.toLower());
    }
    return dictionary_->knowsAsItsOwn(piece);
}

QStringList GluedWords::pieces(const QString& word) const {
    const qsizetype n = word.size();
    const bool capitals = word == word.toUpper();
    // Capitals inside: a name in code ("setLocale"), unless the language writes its nouns so.
    const bool camel =
        std::any_of(word.cbegin() + 1, word.cend(), [](QChar c) { return c.isUpper(); });
    if (dictionary_ == nullptr || n < kLeastGluedLetters || n > kMostGluedLetters || capitals ||
        (camel && language_ != QStringLiteral("de")) ||
        // Inside capitals are no compound, whatever the dictionary makes of them.
        (camel ? dictionary_->knowsAsItsOwn(word) : dictionary_->knows(word)) ||
        vocabulary_.repeated.contains(word.toLower())) {
        return {word};
    }
    // best[i]: the split of the first i letters with the fewest pieces and, of those, the most
    // function words; from[i]: where its last piece starts.
    struct Split {
        int pieces = kMostPieces + 1;
        int functionWords = 0;
        bool operator<(const Split& o) const {
            return pieces != o.pieces ? pieces < o.pieces : functionWords > o.functionWords;
        }
    };
    std::vector<Split> best(n + 1);
    std::vector<qsizetype> from(n + 1, -1);
    best[0] = {0, 0};
    for (qsizetype start = 0; start < n; ++start) {
        if (best[start].pieces >= kMostPieces) {
            continue;
        }
        for (qsizetype end = n; end > start; --end) {
            const QString piece = word.mid(start, end - start);
            const Split longer{
                best[start].pieces + 1,
                best[start].functionWords + (shortWords_.contains(piece.toLower()) ? 1 : 0)};
            if (longer < best[end] && mayBePiece(piece)) {
                best[end] = longer;
                from[end] = start;
            }
        }
    }
    if (best[n].pieces < 2 || best[n].pieces > kMostPieces) {
        return {word};
    }
    QStringList parts;
    for (qsizetype end = n; end > 0; end = from[end]) {
        parts.prepend(word.mid(from[end], end - from[end]));
    }
    // Two short words in a row are a long word cut into syllables ("по" "ли" "линия"); without a
    // short word, only long words make a likely split ("whenever something", not "deal located").
    const auto isShort = [](const QString& p) { return p.size() <= 2; };
    for (qsizetype k = 1; k < parts.size(); ++k) {
        if (isShort(parts[k - 1]) && isShort(parts[k])) {
            return {word};
        }
    }
    if (best[n].functionWords == 0 &&
        (n < kLeastTwoWordLetters ||
         std::any_of(parts.cbegin(), parts.cend(),
                     [](const QString& p) { return p.size() < kLeastLoneWordLetters; }))) {
        return {word};
    }
    // A short word at the end is more often an ending or a clitic ("contrai" "si").
    if (parts.back().size() <= 2) {
        return {word};
    }
    return parts;
}

QString GluedWords::split(const QString& line, const QSet<QString>& kept) const {
    if (dictionary_ == nullptr || line.size() < kLeastGluedLetters || looksLikeCode(line)) {
        return line;
    }
    QString out;
    out.reserve(line.size() + 8);
    qsizetype i = 0;
    while (i < line.size()) {
        if (!isLetter(line[i])) {
            out += line[i++];
            continue;
        }
        qsizetype end = i;
        while (end < line.size() && isLetter(line[end])) {
            ++end;
        }
        const QString word = line.mid(i, end - i);
        // A capital after a sentence's start marks a name.
        const bool inName = (i > 0 && joinsNames(line, i - 1)) ||
                            (end < line.size() && joinsNames(line, end)) ||
                            (line[i].isUpper() && !startsSentence(line, i));
        if (inName || word.size() < kLeastGluedLetters || kept.contains(word.toLower())) {
            out += word;
        } else {
            const QStringList parts = pieces(word);
            out += parts.join(u' ');
            // "Supportfor64": the number is a word of its own too.
            if (parts.size() > 1 && end < line.size() && line[end].isDigit()) {
                out += u' ';
            }
        }
        i = end;
    }
    return out;
}

}  // namespace pv
