/*
 * Holds one pending line and decides, as each new line arrives, whether it continues the held one
 * or starts another. A new line can continue the held one as a broken web address, as a word split
 * by a hyphen at the line's end, or as a sentence appended through continueLine. Otherwise the
 * held line is flushed and the new one takes its place. Each written line passes through
 * glued-word splitting, which is told the words built by joining (joined_), and then through
 * pronunciations. Lines passed to defer wait until a written line ends a sentence. close() must be
 * called to write the last held line and any deferred ones.
 */
#include "text/line_writer.h"

#include <QRegularExpression>

#include "core/app_error.h"
#include "core/speech_marks.h"
#include "text/glued_words.h"
#include "text/hyphen_joiner.h"
#include "text/pronunciations.h"

namespace pv {

namespace {

// A soft hyphen at a line's end is what PageReader::Tidy leaves there to mark a word split across
// lines.
constexpr char16_t kSoftHyphen = 0x00AD;

// "pre- and post-war": a hyphen before these words is no split.
bool isConjunction(const QString& word) {
    static const QStringList words = {
        QStringLiteral("and"), QStringLiteral("or"), QStringLiteral("und"), QStringLiteral("oder"),
        QStringLiteral("et"),  QStringLiteral("ou"), QStringLiteral("y"),   QStringLiteral("o"),
        QStringLiteral("e"),   QStringLiteral("и"),  QStringLiteral("или"), QStringLiteral("bis")};
    // The word is lowercased first, so "And" and "AND" are caught too.
    return words.contains(word.toLower());
}

// The count of characters at the line's start that IsMark accepts; they are moved before a joined
// word.
qsizetype leadingMarks(const QString& line) {
    qsizetype n = 0;
    while (n < line.size() && IsMark(line[n])) {
        ++n;
    }
    return n;
}

// A web address broken at the line's end: the line ends inside it ("https:", "https://host/",
// "www.example.") and the next line starts with what can only be more of it (a path, a name in
// small letters or in camel case), not a new word of the sentence.
bool continuesAddress(const QString& pending, const QString& next) {
    static const QRegularExpression open(
        QStringLiteral("(?:^|[\\s(<\"'])(?:(?:https?|ftp):(?://)?\\S*|www\\.\\S*)$"));
    // The held text must end where an address cannot end: after ":", "://" or a separator such as
    // "/", "." or "-".
    static const QRegularExpression brokenEnd(QStringLiteral("(?::|://|[/._=?&#%~+-])$"));
    // The next line must start like more of an address: a small letter, a digit or a separator, or
    // a capitalised token with camel case or a separator inside.
    static const QRegularExpression more(
        QStringLiteral(
            "^(?:[\\p{Ll}\\d/._=?&#%~+-]|\\p{Lu}\\S*\\p{Ll}\\p{Lu}|\\p{Lu}\\S*[/._=?&#%~+-])\\S*"),
        QRegularExpression::UseUnicodePropertiesOption);
    const QString trimmed = next.trimmed();
    // After a full stop only a domain's next part ("www.debian." "org"): else the sentence ended.
    const bool afterStop = pending.endsWith(u'.');
    return !trimmed.isEmpty() && open.match(pending).hasMatch() &&
           brokenEnd.match(pending).hasMatch() && more.match(trimmed).hasMatch() &&
           (!afterStop || trimmed[0].isLower());
}

}  // namespace

bool EndsSentence(const QString& line) {
    // "He left.”" ends a sentence, and so does "(see above.) ". "e.g" with no final stop does not.
    static const QRegularExpression end(QStringLiteral("[.!?…][\"'»”’)\\]]*\\s*$"));
    return end.match(line).hasMatch();
}

LineWriter::LineWriter(const QString& path, const HyphenJoiner& joiner, const GluedWords* glued,
                       const Pronunciations* said)
    : file_(path), joiner_(joiner), glued_(glued), said_(said) {
    // Truncate replaces any earlier output. Failing to open throws, so a LineWriter that exists
    // always has an open file.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw AppError::cannotWrite(path, file_.errorString());
    }
}

void LineWriter::add(const QString& input) {
    if (held_ && continuesAddress(pending_, input)) {
        pending_ += input.trimmed();
        return;
    }
    const QString line = joinBrokenWords(input);
    // The held line must end in a hyphen or a soft hyphen right after a letter: "well-" qualifies,
    // "3-" and a lone "-" do not.
    if (held_ && pending_.size() >= 2 &&
        (pending_.back() == u'-' || pending_.back() == kSoftHyphen) &&
        pending_[pending_.size() - 2].isLetter()) {
        const qsizetype marks = leadingMarks(line);
        const QString rest = line.mid(marks);
        // If the next line does not start with a letter after its marks ("well-" then "3 more"),
        // nothing is joined and the held line is flushed below.
        if (!rest.isEmpty() && rest[0].isLetter()) {
            const bool soft = pending_.back() == kSoftHyphen;
            pending_.chop(1);
            const QString left = LastWord(pending_);
            // A soft hyphen is always dropped. A hard hyphen stays only when the joiner says so:
            // "with-" followed by "out it" becomes "without it", and "without" goes into joined_.
            const bool hyphen = !soft && joiner_.keepsHyphen(left, FirstWord(rest));
            if (!hyphen) {
                joined_.insert((left + FirstWord(rest)).toLower());
            }
            // Marks of the next line go before the joined word.
            pending_.insert(pending_.size() - left.size(), line.left(marks));
            pending_ += (hyphen ? QStringLiteral("-") : QString()) + rest;
            return;
        }
    }
    // Writes the held line, and deferred lines after it if it ended a sentence, before the new
    // line is held.
    flush();
    pending_ = line;
    held_ = true;
}

void LineWriter::continueLine(const QString& text) {
    if (!held_) {
        add(text);
        return;
    }
    // Joined with one space and trimmed. With nothing held, the text is treated as a new line.
    pending_ += u' ' + text.trimmed();
}

bool LineWriter::sentenceOpen() const {
    return held_ && !EndsSentence(pending_);
}

void LineWriter::defer(const QStringList& lines) {
    deferred_ += lines;
}

QString LineWriter::joinBrokenWords(const QString& line) const {
    // A hyphen or soft hyphen after a letter, then a space and a small letter: the "- o" in "with-
    // out".
    static const QRegularExpression broken(
        QStringLiteral("(?<=\\p{L})([\\-\\x{00AD}]) (?=\\p{Ll})"),
        QRegularExpression::UseUnicodePropertiesOption);
    // A line without "- " or a soft hyphen and a space cannot match, so the regex is skipped.
    if (!line.contains(QStringLiteral("- ")) && !line.contains(QStringLiteral("\u00AD "))) {
        return line;
    }
    QString out;
    qsizetype last = 0;
    for (auto it = broken.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString before = line.left(m.capturedStart());
        const QString after = line.mid(m.capturedEnd());
        const QString left = LastWord(before);
        const QString right = FirstWord(after);
        // Nothing is appended and last stays put, so the skipped text is copied with the next
        // span: "pre- and post-war" keeps its "- ".
        if (left.isEmpty() || right.isEmpty() || isConjunction(right)) {
            continue;
        }
        const bool soft = m.captured(1) == QStringLiteral("\u00AD");
        out += QStringView(line).mid(last, m.capturedStart() - last);
        // The space is always dropped. The hyphen stays only when it is hard and the joiner keeps
        // it; otherwise the joined word is recorded.
        if (!soft && joiner_.keepsHyphen(left, right)) {
            out += u'-';
        } else {
            joined_.insert((left + right).toLower());
        }
        last = m.capturedEnd();
    }
    out += QStringView(line).mid(last);
    return out;
}

void LineWriter::write(const QString& line) {
    for (const QChar c : line) {
        // Latches: once any character above a space that is not a mark has been seen, spoken_
        // stays true for close() to report.
        spoken_ = spoken_ || (c.unicode() > u' ' && !IsMark(c));
    }
    QString text = glued_ != nullptr ? glued_->split(line, joined_) : line;
    if (said_ != nullptr) {
        text = said_->apply(text);
    }
    // A soft hyphen still at the end means no join happened (the next line did not begin with a
    // letter), so it is not written.
    if (text.endsWith(kSoftHyphen)) {
        text.chop(1);
    }
    const QByteArray bytes = text.toUtf8() + '\n';
    // A short write throws rather than leaving a partly written line unreported.
    if (file_.write(bytes) != bytes.size()) {
        throw AppError::cannotWrite(file_.fileName(), file_.errorString());
    }
}

void LineWriter::flush() {
    if (!held_) {
        return;
    }
    write(pending_);
    held_ = false;
    // pending_ still holds the text just written, so the sentence test is made on it. Deferred
    // lines keep waiting while a sentence stays open.
    if (!deferred_.isEmpty() && EndsSentence(pending_)) {
        for (const QString& line : std::as_const(deferred_)) {
            write(line);
        }
        deferred_.clear();
    }
}

bool LineWriter::close() {
    flush();
    // At the end, deferred lines are written whether or not the last sentence ended.
    for (const QString& line : std::as_const(deferred_)) {
        write(line);
    }
    deferred_.clear();
    file_.close();
    // Checked after close so that a failure to write buffered data is also reported.
    if (file_.error() != QFileDevice::NoError) {
        throw AppError::cannotWrite(file_.fileName(), file_.errorString());
    }
    return spoken_;
}

}  // namespace pv
