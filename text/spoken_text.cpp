#include "text/spoken_text.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <memory>

#include "text/contents_pages.h"
#include "text/footnotes.h"
#include "text/glued_words.h"
#include "text/heading_search.h"
#include "text/hyphen_joiner.h"
#include "text/line_writer.h"
#include "text/page_furniture.h"
#include "text/page_reader.h"
#include "text/pronunciations.h"
#include "text/spelling_dictionary.h"

namespace pv {

namespace {

constexpr int kFrontPages = 5;       // where a title page may stand
constexpr int kTitlePageLines = 12;  // a title page has no more lines than this
constexpr int kLeastSectionLetters = 4;
constexpr int kExtraWordsInAHead = 3;     // a head may add the book's or chapter's name
constexpr int kLeastCutWords = 2;         // of a head cut short with "..."
constexpr int kLeastPrefixWords = 3;      // of a head that is the start of a title without one
constexpr int kLeastLinesUnderAHead = 3;  // a head, a line of text, a page number

bool hasLetter(const QString& line) {
    return std::any_of(line.cbegin(), line.cend(), [](QChar c) { return c.isLetter(); });
}

bool hasSentence(const QString& line) {
    static const QRegularExpression end(QStringLiteral("\\p{Ll}[.!?](\\s|$)"),
                                        QRegularExpression::UseUnicodePropertiesOption);
    return end.match(line).hasMatch();
}

int filledLines(const QStringList& lines) {
    return static_cast<int>(std::count_if(lines.cbegin(), lines.cend(),
                                          [](const QString& l) { return !l.trimmed().isEmpty(); }));
}

// The book's section titles, in the form running heads are compared in.
class SectionTitles {
  public:
    explicit SectionTitles(const QList<PageMark>& marks) {
        for (const PageMark& mark : marks) {
            const QString key = FurnitureKey(mark.heading);
            if (key.size() >= kLeastSectionLetters) {
                titles_.insert(key);
            }
        }
    }
    // A head that names a section: its title, perhaps with a few more words (the book's name), or
    // the start of it where the head was cut short. A sentence, or a line whose sentence goes on
    // below it (`goesOn`), is text that happens to hold a title.
    bool named(const QString& line, bool goesOn) const {
        const QString key = FurnitureKey(line);
        if (key.isEmpty() || hasSentence(line)) {
            return false;
        }
        if (titles_.contains(key) || cutShort(line, key, goesOn)) {
            return true;
        }
        const QString padded = u' ' + key + u' ';
        const int words = static_cast<int>(key.count(u' ')) + 1;
        for (const QString& title : titles_) {
            const int titleWords = static_cast<int>(title.count(u' ')) + 1;
            if (titleWords >= 2 && words - titleWords <= kExtraWordsInAHead &&
                padded.contains(u' ' + title + u' ')) {
                return true;
            }
        }
        return false;
    }

  private:
    // "1.7. WIE SPRICHT MAN DEBIAN AUS UND ..." over the section "Wie spricht man Debian aus und
    // was bedeutet das Wort?": the head is the title's first words (its last one perhaps cut),
    // whatever their case and numbering, perhaps after a label word ("Kapitel 5. Für ...").
    bool cutShort(const QString& line, const QString& key, bool goesOn) const {
        const QString trimmed = line.trimmed();
        const bool ellipsis = trimmed.endsWith(QStringLiteral("...")) || trimmed.endsWith(u'…');
        if (goesOn && !ellipsis) {
            return false;
        }
        QStringList words = key.split(u' ');
        for (int dropped = 0; dropped <= 1 && !words.isEmpty(); ++dropped) {
            if (words.size() >= (ellipsis ? kLeastCutWords : kLeastPrefixWords) &&
                startsATitle(words, ellipsis)) {
                return true;
            }
            words.removeFirst();
        }
        return false;
    }
    bool startsATitle(const QStringList& words, bool lastCut) const {
        const QString whole = words.join(u' ');
        for (const QString& title : titles_) {
            if (title.size() <= whole.size()) {
                continue;
            }
            if (title.startsWith(whole + u' ') ||
                (lastCut && title.startsWith(whole) && title.size() > whole.size())) {
                return true;
            }
        }
        return false;
    }

    QSet<QString> titles_;
};

// What the first reading learns of the whole book.
struct BookSurvey {
    RunningHeads heads;
    BookVocabulary vocabulary;
};

void survey(const QString& extracted, BookSurvey& book, const std::function<void()>& pageDone) {
    PageReader reader(extracted);
    QStringList lines;
    for (int page = 0; reader.next(lines); ++page) {
        book.heads.addPage(page, lines);
        for (const QString& line : std::as_const(lines)) {
            book.vocabulary.addLine(line);
        }
        pageDone();
    }
}

// The next line with text starts in small letters: line `i` runs on into it.
bool sentenceGoesOn(const QStringList& lines, int i) {
    for (int next = i + 1; next < lines.size(); ++next) {
        const QString text = lines[next].trimmed();
        if (!text.isEmpty()) {
            return text[0].isLower();
        }
    }
    return false;
}

// The lines of one page that are furniture.
QSet<int> furnitureOf(int page, QStringList& lines, const QSet<int>& headings,
                      const RunningHeads& heads, const SectionTitles& sections) {
    QSet<int> dropped;
    // A title page: near the front, short, and without a sentence; the book's title there is
    // no running head even when the heads repeat it.
    const bool titlePage =
        page < kFrontPages && filledLines(lines) <= kTitlePageLines &&
        std::none_of(lines.cbegin(), lines.cend(), [](const QString& l) { return hasSentence(l); });
    // A line that is all the page holds is its text, not a head over it.
    const bool bodyBesides = filledLines(lines) >= kLeastLinesUnderAHead;
    bool firstLine = true;
    for (const EdgeLine& edge : EdgeLines(lines)) {
        const QString& line = lines[edge.index];
        const bool first = firstLine;
        firstLine = false;
        if (headings.contains(edge.index) || IsNumberedLabel(line)) {
            continue;
        }
        if (IsPageNumberLine(line) ||
            (!titlePage && bodyBesides && heads.repeatsNear(page, line, edge) &&
             !IsContentsHeading(line)) ||
            (!titlePage && sections.named(line, sentenceGoesOn(lines, edge.index)))) {
            dropped.insert(edge.index);
            continue;
        }
        if (first && !titlePage) {
            if (const int words = heads.leadingHeadWords(page); words > 0) {
                lines[edge.index] = AfterWords(line, words);  // a head run into the text
            }
        }
    }
    return dropped;
}

// Where the headings found on a page stand: their lines, and the lines they end.
struct PageHeadings {
    QSet<int> lines;
    QSet<int> ends;  // a heading's last words end the line: a pause belongs after it
};

// The marks of the chapters that start on `page`, by the line of their heading; the lines of
// each heading found go into `headings`. Headings are looked for in the outline's order, each
// after the one before; one not found goes where the one before it went (the page's first line
// for the first), so that no chapter starts before the one before it.
QHash<int, QString> marksOnPage(int page, const QStringList& lines, const RunningHeads& heads,
                                const QList<PageMark>& marks, qsizetype& nextMark,
                                PageHeadings& headings, int& notFound) {
    QSet<int> headLines;
    for (const EdgeLine& edge : EdgeLines(lines)) {
        if (heads.repeatsNear(page, lines[edge.index], edge)) {
            headLines.insert(edge.index);
        }
    }
    const HeadingSearch search(lines, [&headLines](int line) { return headLines.contains(line); });
    QHash<int, QString> marksAt;
    HeadingPlace before;
    int line = 0;
    for (; nextMark < marks.size() && marks[nextMark].page <= page; ++nextMark) {
        const PageMark& mark = marks[nextMark];
        const HeadingPlace place =
            mark.heading.isEmpty() ? HeadingPlace{} : search.find(mark.heading, before.word);
        if (place.found()) {
            before = place;
            line = place.line;
            for (int i = place.line; i <= place.lastLine; ++i) {
                headings.lines.insert(i);
            }
            const QString lastWord = FurnitureKey(mark.heading).section(u' ', -1);
            if (!lastWord.isEmpty() && FurnitureKey(lines[place.lastLine]).endsWith(lastWord)) {
                headings.ends.insert(place.lastLine);
            }
        } else if (!mark.heading.isEmpty()) {
            ++notFound;
        }
        marksAt[line] += mark.mark;
    }
    return marksAt;
}

// Line `i`, which has no letter, holds a number and the sentence goes on below it.
bool numberInSentence(const QStringList& lines, int i) {
    const auto next = std::find_if(lines.cbegin() + i + 1, lines.cend(),
                                   [](const QString& l) { return hasLetter(l); });
    const bool sentenceGoesOn =
        next != lines.cend() && !next->trimmed().isEmpty() && next->trimmed()[0].isLower();
    return sentenceGoesOn && lines[i].contains(QRegularExpression(QStringLiteral("\\d")));
}

// Writes what is read of one page: its body, then its footnotes deferred to where the sentence
// ends; `carried` holds marks whose line was not read yet.
void writePage(const QStringList& lines, const QSet<int>& dropped, const PageHeadings& headings,
               const QHash<int, QString>& marksAt, bool skipFurniture, LineWriter& out,
               QString& carried) {
    const Footnotes notes = FindFootnotes(lines, dropped);
    const int bodyEnd = notes.firstLine >= 0 ? notes.firstLine : static_cast<int>(lines.size());
    QStringList footnotes;
    for (int i = 0; i < lines.size(); ++i) {
        carried += marksAt.value(i);
        QString line = lines[i];
        if (dropped.contains(i) || line.trimmed().isEmpty()) {
            continue;
        }
        if (!notes.markers.isEmpty() && i < bodyEnd) {
            line = WithoutMarkers(line, notes.markers);
        }
        if (headings.ends.contains(i) && !EndsSentence(line) && !line.trimmed().endsWith(u':')) {
            line += u'.';  // a heading is not run into the sentence after it
        }
        if (skipFurniture && !hasLetter(line)) {
            // A number inside a sentence that goes on below is read with it; any other line
            // without a letter (a tick label, a stray marker) is not read.
            if (carried.isEmpty() && out.sentenceOpen() && numberInSentence(lines, i)) {
                out.continueLine(line);
            }
            continue;
        }
        if (i >= bodyEnd) {
            footnotes.append(carried + line);
        } else {
            out.add(carried + line);
        }
        carried.clear();
    }
    if (!footnotes.isEmpty()) {
        out.defer(footnotes);
    }
}

}  // namespace

int FindHeading(const QStringList& lines, const QString& heading) {
    return HeadingSearch(lines).find(heading).line;
}

bool ShapeSpokenText(const QString& extracted, const QString& shaped, const TextShaping& shaping,
                     const std::function<void()>& eachPage, const QList<PageMark>& marks,
                     int* headingsNotFound) {
    const auto pageDone = [&eachPage] {
        if (eachPage) {
            eachPage();
        }
    };
    // First reading: the lines at page edges and the book's words.
    BookSurvey book;
    survey(extracted, book, pageDone);
    const std::unique_ptr<SpellingDictionary> dictionary =
        SpellingDictionary::ForLanguage(shaping.language);
    const HyphenJoiner joiner(book.vocabulary, dictionary.get());
    const GluedWords glued(book.vocabulary, dictionary.get(), shaping.language);
    const Pronunciations said = Pronunciations::Read(
        {Pronunciations::UserFile(shaping.language), shaping.pronunciationsFile});
    const SectionTitles sections(marks);

    // Second reading: what is left is written out, with the marks.
    PageReader reader(extracted);
    LineWriter out(shaped, joiner, &glued, &said);
    QStringList lines;
    qsizetype nextMark = 0;
    int notFound = 0;
    QString carried;  // marks whose line was not read
    bool afterContents = false;
    for (int page = 0; reader.next(lines); ++page) {
        pageDone();
        PageHeadings headings;  // where a section starts: never furniture
        const QHash<int, QString> marksAt =
            marksOnPage(page, lines, book.heads, marks, nextMark, headings, notFound);
        if (shaping.skipContents) {
            const bool contents = IsContentsPage(lines, afterContents);
            afterContents = contents;
            if (contents) {
                for (int i = 0; i < lines.size(); ++i) {
                    carried += marksAt.value(i);
                }
                continue;
            }
        }
        QSet<int> dropped;
        if (shaping.skipPageFurniture) {
            dropped = furnitureOf(page, lines, headings.lines, book.heads, sections);
        }
        writePage(lines, dropped, headings, marksAt, shaping.skipPageFurniture, out, carried);
    }
    for (; nextMark < marks.size(); ++nextMark) {
        carried += marks[nextMark].mark;  // pages the text does not reach
    }
    if (!carried.isEmpty()) {
        out.add(carried);
    }
    if (headingsNotFound != nullptr) {
        *headingsNotFound = notFound;
    }
    return out.close();
}

}  // namespace pv
