/*
 * Loads the user's word-to-pronunciation entries and rewrites lines with them. Read calls add for
 * each "word = said" line, which drops the earlier entries the new one replaces. It then calls
 * compile, which fills the as-written and any-case tables and builds one case-insensitive regex of
 * all the words. apply finds candidates with that regex and looks each match up in the tables.
 */
#include "text/pronunciations.h"

#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <algorithm>

namespace pv {

namespace {

// An alternation of the words, longest first, that matches only whole words.
QRegularExpression wholeWords(const QStringList& words) {
    if (words.isEmpty()) {
        return QRegularExpression();
    }
    QStringList escaped;
    for (const QString& word : words) {
        escaped.append(QRegularExpression::escape(word));
    }
    // Longest first, so "New York" is tried before "New"; otherwise "New" would match first, since
    // a space after it passes the word-end test.
    std::sort(escaped.begin(), escaped.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    const QRegularExpression::PatternOptions options =
        QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption;
    // Lookarounds on letters, digits and marks, not \b, so accented and non-Latin words are
    // matched whole.
    return QRegularExpression(
        QStringLiteral("(?<![\\p{L}\\p{N}\\p{M}])(?:%1)(?![\\p{L}\\p{N}\\p{M}])")
            .arg(escaped.join(u'|')),
        options);
}

}  // namespace

Pronunciations Pronunciations::Read(const QStringList& files) {
    Pronunciations read;
    for (const QString& path : files) {
        QFile file(path);
        // An empty path or an unopenable file is skipped without error.
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            continue;
        }
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            const qsizetype equals = line.indexOf(u'=');
            // equals <= 0 skips lines with no "=" or nothing before it.
            if (line.isEmpty() || line.startsWith(u'#') || equals <= 0) {
                continue;
            }
            read.add(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
        }
    }
    read.compile();
    return read;
}

QString Pronunciations::UserFile(const QString& language) {
    const QString code = language.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/pagevoice/pronunciations/") + code + QStringLiteral(".txt");
}

void Pronunciations::add(const QString& word, const QString& said) {
    if (word.isEmpty()) {
        return;
    }
    // A word with no capitals matches in any case.
    const bool anyCase = word == word.toLower();
    // A word in any case replaces every earlier entry of it; one as written, only that one.
    entries_.removeIf(
        [&](const Entry& e) { return anyCase ? e.word.toLower() == word : e.word == word; });
    entries_.append({word, said, anyCase});
}

void Pronunciations::compile() {
    QStringList words;
    for (const Entry& entry : std::as_const(entries_)) {
        (entry.anyCase ? anyCase_ : exact_).insert(entry.word, entry.said);
        words.append(entry.word);
    }
    words_ = wholeWords(words);
}

QString Pronunciations::apply(const QString& line) const {
    // With no entries the regex is never built, so it is not run.
    if (entries_.isEmpty()) {
        return line;
    }
    QString out;
    qsizetype last = 0;
    for (auto it = words_.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString word = m.captured();
        // As written first: "IT = information technology" leaves "it" alone.
        const auto exact = exact_.constFind(word);
        const auto any = anyCase_.constFind(word.toLower());
        // The regex ignores case, but the exact table does not: with only "IT = ...", the word
        // "it" matches the regex yet is found in neither table and is left.
        if (exact == exact_.cend() && any == anyCase_.cend()) {
            continue;
        }
        out += QStringView(line).mid(last, m.capturedStart() - last);
        out += exact != exact_.cend() ? *exact : *any;
        last = m.capturedEnd();
    }
    out += QStringView(line).mid(last);
    return out;
}

}  // namespace pv
