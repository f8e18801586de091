#include "text/spoken_symbols.h"

#include <QRegularExpression>
#include <array>

namespace pv {

namespace {

constexpr int kLanguages = 6;
constexpr std::array<const char*, kLanguages> kLanguageCodes = {"en", "de", "fr", "ru", "es", "it"};

// What each symbol is called, per language, in the order of kLanguageCodes. Chosen by listening
// to the engine: where it reads a symbol well these are its own words; where it says nothing
// (≤ in French, ° in Russian, < and > everywhere) or something odd, these fill in.
enum Symbol {
    kPercent,
    kPerMille,
    kDollar,
    kEuro,
    kPound,
    kYen,
    kPlus,
    kEquals,
    kLess,
    kGreater,
    kLessOrEqual,
    kGreaterOrEqual,
    kNotEqual,
    kPlusMinus,
    kTimes,
    kDividedBy,
    kDegrees,
    kCelsius,
    kFahrenheit,
    kAt,
    kAnd,
    kNumber,
    kHash,
    kSection,
    kSlash,
    kTo,
    kDot,
    kArrow,
    kDollarSign,
    kMinus,
    kPower,
    kSymbolCount
};
using Words = std::array<const char*, kLanguages>;
const std::array<Words, kSymbolCount> kWords = {{
    {"percent", "Prozent", "pour cent", "процентов", "por ciento", "per cento"},
    {"per mille", "Promille", "pour mille", "промилле", "por mil", "per mille"},
    {"dollars", "Dollar", "dollars", "долларов", "dólares", "dollari"},
    {"euros", "Euro", "euros", "евро", "euros", "euro"},
    {"pounds", "Pfund", "livres", "фунтов", "libras", "sterline"},
    {"yen", "Yen", "yens", "иен", "yenes", "yen"},
    {"plus", "plus", "plus", "плюс", "más", "più"},
    {"equals", "gleich", "égale", "равно", "igual a", "uguale a"},
    {"less than", "kleiner als", "inférieur à", "меньше", "menor que", "minore di"},
    {"greater than", "größer als", "supérieur à", "больше", "mayor que", "maggiore di"},
    {"less than or equal to", "kleiner oder gleich", "inférieur ou égal à", "меньше или равно",
     "menor o igual que", "minore o uguale a"},
    {"greater than or equal to", "größer oder gleich", "supérieur ou égal à", "больше или равно",
     "mayor o igual que", "maggiore o uguale a"},
    {"not equal to", "ungleich", "différent de", "не равно", "distinto de", "diverso da"},
    {"plus or minus", "plus minus", "plus ou moins", "плюс минус", "más menos", "più o meno"},
    {"times", "mal", "fois", "умножить на", "por", "per"},
    {"divided by", "geteilt durch", "divisé par", "разделить на", "dividido por", "diviso"},
    {"degrees", "Grad", "degrés", "градусов", "grados", "gradi"},
    {"degrees Celsius", "Grad Celsius", "degrés Celsius", "градусов Цельсия", "grados Celsius",
     "gradi Celsius"},
    {"degrees Fahrenheit", "Grad Fahrenheit", "degrés Fahrenheit", "градусов Фаренгейта",
     "grados Fahrenheit", "gradi Fahrenheit"},
    {"at", "at", "arobase", "собака", "arroba", "chiocciola"},
    {"and", "und", "et", "и", "y", "e"},
    {"number", "Nummer", "numéro", "номер", "número", "numero"},
    {"hash", "Raute", "dièse", "решётка", "almohadilla", "cancelletto"},
    {"section", "Paragraf", "paragraphe", "параграф", "sección", "paragrafo"},
    {"slash", "Schrägstrich", "barre oblique", "слэш", "barra", "barra"},
    {"to", "bis", "à", "до", "a", "a"},
    {"dot", "Punkt", "point", "точка", "punto", "punto"},
    {"arrow", "Pfeil", "flèche", "стрелка", "flecha", "freccia"},
    {"dollar", "Dollar", "dollar", "доллар", "dólar", "dollaro"},
    {"minus", "minus", "moins", "минус", "menos", "meno"},
    {"to the power of", "hoch", "puissance", "в степени", "elevado a", "elevato alla"},
}};

// Single characters and the symbol each stands for, where it stands alone.
struct CharacterSymbol {
    char16_t character;
    Symbol symbol;
};
constexpr CharacterSymbol kCharacters[] = {
    {u'%', kPercent},  {u'‰', kPerMille},   {u'+', kPlus},        {u'=', kEquals},
    {u'<', kLess},     {u'>', kGreater},    {u'≤', kLessOrEqual}, {u'≥', kGreaterOrEqual},
    {u'≠', kNotEqual}, {u'±', kPlusMinus},  {u'×', kTimes},       {u'÷', kDividedBy},
    {u'°', kDegrees},  {u'@', kAt},         {u'&', kAnd},         {u'§', kSection},
    {u'/', kSlash},    {u'$', kDollarSign}, {u'€', kEuro},        {u'£', kPound},
    {u'¥', kYen},
};

// Operators of two characters, read before their single characters.
struct OperatorSymbol {
    const char16_t* text;
    Symbol symbol;
};
constexpr OperatorSymbol kOperators[] = {
    {u"<=", kLessOrEqual}, {u">=", kGreaterOrEqual}, {u"!=", kNotEqual},
    {u"==", kEquals},      {u"<-", kArrow},          {u"->", kArrow},
    {u"=>", kArrow},       {u"°C", kCelsius},        {u"°F", kFahrenheit},
};

}  // namespace

QString SpokenSymbols::PrimaryLanguage(const QString& language) {
    return language.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
}

SpokenSymbols SpokenSymbols::ForLanguage(const QString& language) {
    const QByteArray primary = PrimaryLanguage(language).toLatin1();
    for (int i = 0; i < kLanguages; ++i) {
        if (primary == kLanguageCodes[i]) {
            return SpokenSymbols(i);
        }
    }
    return SpokenSymbols(-1);
}

QString SpokenSymbols::word(int symbol) const {
    return QString::fromUtf8(kWords[symbol][row_]);
}

QString SpokenSymbols::say(const QString& input) const {
    if (!hasWords()) {
        return input;
    }
    return operators(arithmetic(ranges(currencies(addresses(WithoutPrompt(input))))));
}

QString WithoutPrompt(const QString& line) {
    // "> ", ">>> ", "$ ", "R> ", "gnuplot> ", "bash-3.00$ ", "user@host:~$ ": what a program
    // printed before the line typed into it, never what the reader says.
    static const QRegularExpression prompt(
        QStringLiteral(
            "^\\s*(?:>>>|>|\\$|%|\\p{L}[\\w.-]+[>$]|[\\w.-]+@[\\w.-]+:\\S*[$#])\\s+(?=\\S)"),
        QRegularExpression::UseUnicodePropertiesOption);
    if (line.isEmpty() || !(line.contains(u'>') || line.contains(u'$') || line.contains(u'%'))) {
        return line;
    }
    QString out = line;
    out.remove(prompt);
    return out;
}

// "https://www.example.org/distrib/list" → "www dot example dot org slash distrib slash list";
// "user@lists.example.org" → "user at lists dot example dot org". The scheme is not said.
QString SpokenSymbols::addresses(const QString& line) const {
    static const QRegularExpression address(
        QStringLiteral(R"((?:\b(?:https?|ftp)://|\bwww\.)[^\s<>"]+[^\s<>".,;:!?)\]]|)"
                       R"(\b[\w.+-]+@[\w-]+(?:\.[\w-]+)+\b)"));
    if (!line.contains(u'@') && !line.contains(u'.')) {
        return line;
    }
    QString out;
    qsizetype last = 0;
    for (auto it = address.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(line).mid(last, m.capturedStart() - last);
        QString spoken = m.captured();
        spoken.remove(QRegularExpression(QStringLiteral("^(https?|ftp)://")));
        QString words;
        for (const QChar c : spoken) {
            if (c == u'.') {
                words += u' ' + word(kDot) + u' ';
            } else if (c == u'/') {
                words += u' ' + word(kSlash) + u' ';
            } else if (c == u'@') {
                words += u' ' + word(kAt) + u' ';
            } else if (c.isLetterOrNumber()) {
                words += c;
            } else {
                words += u' ';
            }
        }
        out += words.simplified();
        last = m.capturedEnd();
    }
    out += QStringView(line).mid(last);
    return out;
}

// "$5" and "5 $" → "5 dollars": the amount first, as it is said. Only an amount in prose is
// money: a sign right after a name or a bracket, or before a closing one, is code ("($3)",
// "Lst$name"), where the sign itself is said.
QString SpokenSymbols::currencies(const QString& line) const {
    static const QRegularExpression before(
        QStringLiteral("(?<![\\w([{$])([$€£¥])\\s?(\\d+(?:[.,]\\d+)*)(?![\\w)\\]}])"));
    QString out = line;
    for (auto m = before.match(out); m.hasMatch(); m = before.match(out, m.capturedStart() + 1)) {
        const QChar sign = m.captured(1)[0];
        Symbol symbol = kDollar;  // an amount's words, not the sign's
        for (const CharacterSymbol& c : kCharacters) {
            if (c.character == sign.unicode() && sign != u'$') {
                symbol = c.symbol;
            }
        }
        out.replace(m.capturedStart(), m.capturedLength(),
                    m.captured(2) + u' ' + word(symbol) + u' ');
    }
    return out;
}

// "238–246" and "238-246" → "238 to 246". A dash or hyphen only between two plain numbers that
// rise, and not inside a word, so dates (2022-05-01), standards (FIPS 151-2), years written short
// (1914-18), character classes (a–z0–9) and sums (5 - 3) are left alone.
QString SpokenSymbols::ranges(const QString& line) const {
    static const QRegularExpression range(
        QStringLiteral("(?<![\\w.,–-])(\\d+)(?:\\s?[–—]\\s?|-)(\\d+)(?![\\w–-])"),
        QRegularExpression::UseUnicodePropertiesOption);
    QString out;
    qsizetype last = 0;
    for (auto it = range.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        bool fromOk = false;
        bool toOk = false;
        const qulonglong from = m.captured(1).toULongLong(&fromOk);
        const qulonglong to = m.captured(2).toULongLong(&toOk);
        if (!fromOk || !toOk || to <= from) {
            continue;
        }
        out += QStringView(line).mid(last, m.capturedStart() - last);
        out += m.captured(1) + u' ' + word(kTo) + u' ' + m.captured(2);
        last = m.capturedEnd();
    }
    out += QStringView(line).mid(last);
    // "[0:10]", a span in brackets as plotting and array code writes it.
    static const QRegularExpression span(
        QStringLiteral("\\[\\s*(-?\\d+(?:\\.\\d+)?)\\s*:\\s*(-?\\d+(?:\\.\\d+)?)\\s*\\]"));
    if (out.contains(u':')) {
        out.replace(span, QStringLiteral("[\\1 ") + word(kTo) + QStringLiteral(" \\2]"));
    }
    return out;
}

// The operators of a formula, which the engine passes over: "2**62 - 1" → "2 to the power of 62
// minus 1", "k*sin(p)" → "k times sin(p)". Only between operands (a name, a number, a bracket)
// and spaced alike on both sides, so a footnote star, emphasis and a dash between words stay as
// they were; a spaced minus only after a number, a closing bracket or a one-letter name.
QString SpokenSymbols::arithmetic(const QString& line) const {
    if (!line.contains(u'*') && !line.contains(u'^') && !line.contains(u'-') &&
        !line.contains(u'−')) {
        return line;
    }
    static const QRegularExpression power(
        QStringLiteral("(?<=[\\w)\\]])(?:\\*\\*|\\^|\\s+(?:\\*\\*|\\^)\\s+)(?=[\\w(\\[+-])"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression times(
        QStringLiteral("(?<=[\\w)\\]])(?:\\*|\\s+\\*\\s+)(?=[\\w(\\[])"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression minus(
        QStringLiteral("(?:(?<=\\d|[)\\]]|(?<!\\w)\\w)\\s+[-−]\\s+(?=[\\d(\\[]|\\w(?!\\w)))|"
                       "(?:(?<=[\\d)\\]])[-−](?=[(\\[]))"),
        QRegularExpression::UseUnicodePropertiesOption);
    QString out = line;
    out.replace(power, u' ' + word(kPower) + u' ');
    out.replace(times, u' ' + word(kTimes) + u' ');
    out.replace(minus, u' ' + word(kMinus) + u' ');
    return out;
}

QString SpokenSymbols::operators(const QString& line) const {
    QString out;
    out.reserve(line.size() + 16);
    const auto say = [&](Symbol s) {
        if (!out.isEmpty() && !out.endsWith(u' ')) {
            out += u' ';
        }
        out += word(s) + u' ';
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        bool done = false;
        for (const OperatorSymbol& op : kOperators) {
            const QStringView text(op.text);
            if (QStringView(line).mid(i).startsWith(text)) {
                say(op.symbol);
                i += text.size() - 1;
                done = true;
                break;
            }
        }
        if (done) {
            continue;
        }
        const QChar c = line[i];
        if (c == u'#') {
            const bool numberFollows = i + 1 < line.size() && line[i + 1].isDigit();
            say(numberFollows ? kNumber : kHash);
            continue;
        }
        for (const CharacterSymbol& s : kCharacters) {
            if (s.character == c.unicode()) {
                say(s.symbol);
                done = true;
                break;
            }
        }
        if (!done) {
            out += c;
        }
    }
    return out;
}

QString JoinDigitGroups(const QString& line) {
    static const QRegularExpression group(
        QStringLiteral("(?<=\\d)[\\x{00A0}\\x{2009}\\x{202F}\\x{2007}](?=\\d{3}(?!\\d))"));
    if (!line.contains(
            QRegularExpression(QStringLiteral("[\\x{00A0}\\x{2009}\\x{202F}\\x{2007}]")))) {
        return line;
    }
    QString out = line;
    out.remove(group);
    return out;
}

}  // namespace pv
