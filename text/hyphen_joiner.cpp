#include "text/hyphen_joiner.h"

#include "text/spelling_dictionary.h"

namespace pv {

namespace {

constexpr int kLeastPartLetters = 2;  // "a-" + "bc": a part this short says nothing of a compound

bool isWordCharacter(QChar c) {
    return c.isLetter() || c.isMark();
}

}  // namespace

QString FirstWord(const QString& text) {
    qsizetype end = 0;
    while (end < text.size() && isWordCharacter(text[end])) {
        ++end;
    }
    return text.left(end);
}

QString LastWord(const QString& text) {
    qsizetype start = text.size();
    while (start > 0 && isWordCharacter(text[start - 1])) {
        --start;
    }
    return text.mid(start);
}

void BookVocabulary::addLine(const QString& line) {
    QString word;
    bool hyphenated = false;
    const auto finish = [&](bool endOfLine) {
        while (word.endsWith(u'-')) {
            word.chop(1);
            if (endOfLine) {
                word.clear();  // split at the line's end: not a whole word
            }
        }
        if (!word.isEmpty()) {
            const QString lower = word.toLower();
            if (hyphenated) {
                compounds.insert(lower);
            } else if (words.contains(lower)) {
                repeated.insert(lower);
            } else {
                words.insert(lower);
            }
        }
        word.clear();
        hyphenated = false;
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (isWordCharacter(c)) {
            word += c;
        } else if (c == u'-' && !word.isEmpty() && !word.endsWith(u'-')) {
            word += c;
            hyphenated = hyphenated || (i + 1 < line.size() && isWordCharacter(line[i + 1]));
        } else {
            finish(false);
        }
    }
    finish(true);
}

bool HyphenJoiner::keepsHyphen(const QString& left, const QString& right) const {
    if (left.isEmpty() || right.isEmpty()) {
        return false;
    }
    // "Anglo-" "Saxon", "Jean-" "Paul": a capital after the hyphen is a compound's.
    if (right[0].isUpper()) {
        return true;
    }
    const QString joined = (left + right).toLower();
    const QString compound = left.toLower() + u'-' + right.toLower();
    if (vocabulary_.compounds.contains(compound)) {
        return true;  // the book writes it with a hyphen inside a line
    }
    if (vocabulary_.words.contains(joined)) {
        return false;
    }
    if (dictionary_ == nullptr) {
        return false;
    }
    if (dictionary_->knows(left + right)) {
        return false;
    }
    // "well-" "known": both parts are words and together they are none.
    return left.size() >= kLeastPartLetters && right.size() >= kLeastPartLetters &&
           dictionary_->knows(left) && dictionary_->knows(right);
}

}  // namespace pv
