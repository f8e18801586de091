/*
 * Checks how extracted page text is shaped into the lines that are spoken. Page-number lines,
 * running heads and contents pages are recognised and dropped unless the TextShaping flags keep
 * them. Words split by a hyphen at a line's end are joined, and navigation marks are placed before
 * their heading or before a page's first line. The fixtures write text in the extractor's form,
 * with pages ended by form feeds, run ShapeSpokenText from one scratch file to another, and read
 * the result back as lines. Some tests build documents with makeDocument and extract their text
 * layer; the real-book tests read a shared corpus beside the checkout and fail when it is absent.
 */
#include "text/spoken_text.h"

#include "text/contents_pages.h"
#include "text/page_furniture.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "core/speech_marks.h"
#include "support/scratch.h"
#include "support/scripted_host.h"
#include "support/text_layer.h"

namespace pv {
namespace {

TEST(SpokenText, PageNumberLines) {
    // A line is a page number when it is a number alone, a lower-case roman numeral, a number
    // framed by dashes, or a number after "Page", including "page N of M". An upper-case "XII", a
    // year range, a bare "Page" and a number followed by words are not.
    const std::pair<const char*, bool> cases[] = {
        {"12", true},           {"Page 13", true}, {"  xiv ", true},     {"- 7 -", true},
        {"page 3 of 40", true}, {"XII", false},    {"12 apples", false}, {"Chapter 1", false},
        {"I think", false},     {"", false},       {"1998-2004", false}, {"Page", false},
    };
    for (const auto& [line, isNumber] : cases) {
        EXPECT_EQ(IsPageNumberLine(QString::fromUtf8(line)), isNumber) << line;
    }
    // The key is lower-cased, its digits are dropped and its spaces collapsed, so "Chapter 12 The
    // Storm" and "Chapter 13 The Storm" give the same key.
    EXPECT_EQ(FurnitureKey(QStringLiteral("  Chapter 12   The  Storm ")), "chapter the storm");
}

TEST(SpokenText, ContentsPages) {
    // A heading followed by entries with dotted leaders or trailing page numbers makes a contents
    // page. An index of words with page numbers and ranges counts as well, while prose holding a
    // single year does not.
    EXPECT_TRUE(IsContentsPage({"Contents", "Introduction ........ 1", "The Storm .... 12",
                                "Morning 15", "Index 20", ""}));
    EXPECT_TRUE(IsContentsPage({"lamp, 3, 17-19", "lighthouse 4", "sea, 7", "stairs 2, 9"}));
    EXPECT_FALSE(IsContentsPage({"The keeper climbed the stairs.", "She lit the lamp in 1912",
                                 "and watched the sea.", "The night was long."}));
    EXPECT_FALSE(IsContentsPage({"Introduction 1", "Storm 12"})) << "too few lines to tell";
    EXPECT_TRUE(
        IsContentsPage({"1 Introduction ........ 1 1.1 What it is ........ 2 1.2 Why "
                        "........ 4 2 Getting started ........ 7 2.1 Installing ........ 9"}))
        << "entries run together, without a heading";
    EXPECT_FALSE(IsContentsPage({"Listing 3: a first document", "1", "\\documentclass{article}",
                                 "2", "\\usepackage[utf8]{inputenc}", "3", "\\begin{document}", "4",
                                 "Hello, world.", "5", "\\end{document}"}))
        << "the line numbers of a listing are no page numbers";
}

class ShapeTest : public test::ScratchTest {
  protected:
    // The document's text as the extractor gives it, shaped.
    QStringList shape(const QString& document, const TextShaping& shaping) {
        const QString extracted = path(QStringLiteral("extracted.txt"));
        const QString shaped = path(QStringLiteral("shaped.txt"));
        // EXPECT rather than ASSERT: a failed extraction is recorded, and the shaping still runs
        // on whatever file is there.
        EXPECT_TRUE(test::ExtractTextLayer(document, extracted));
        ShapeSpokenText(extracted, shaped, shaping);
        QString text = QString::fromUtf8(readFile(QStringLiteral("shaped.txt")));
        // Only the final newline is chopped, so the split gives no empty last element while blank
        // lines inside the text stay in the list.
        if (text.endsWith(u'\n')) {
            text.chop(1);
        }
        return text.split(u'\n');
    }
    test::ScriptedHost host;
};

TEST_F(ShapeTest, RunningHeadsAndPageNumbersGoAndSplitWordsAreJoined) {
    const QString head = QStringLiteral("THE LIGHTHOUSE KEEPER");
    const QString chapterHead = QStringLiteral("Chapter 2 The Storm");
    // Six pages alternate the book's head and a chapter head, and each ends in a page number in a
    // different style. "pack-"/"ages" and "wat-"/"ched" are split across lines. The second page
    // holds a leading minus, non-ASCII letters and apostrophes, which must pass through unchanged.
    const QString document = makeDocument(
        QStringLiteral("book.djvu"),
        {head + "\nChapter One\nThe keeper climbed the old stairs and checked the pack-\n"
                "ages before the storm. It was\n12",
         chapterHead + QString::fromUtf8("\n-7.5 degrees outside; f\xc3\xbcr \xc3\x84rger und "
                                         "Gr\xc3\xb6\xc3\x9f\x65.\nL'anglais \xc3\xa9"
                                         "crit une "
                                         "g\xc3\xa9n\xc3\xa9ration de mots, don\xe2\x80\x99t "
                                         "worry.\nPage 13"),
         head + "\nShe lit the lamp at 10.4 past the hour and wat-\nched the sea.\nxiv",
         chapterHead + "\nThe night was long.\n15", head + "\nMorning came at last.\n16",
         chapterHead + "\nThe end.\n17"});

    // With default shaping both heads, three copies each, and every page number go. Lines within a
    // page are joined where a hyphen split a word, and other line breaks stay.
    EXPECT_EQ(
        shape(document, {}),
        (QStringList{"Chapter One",
                     "The keeper climbed the old stairs and checked the packages before the storm. "
                     "It was",
                     QString::fromUtf8("-7.5 degrees outside; f\xc3\xbcr \xc3\x84rger und "
                                       "Gr\xc3\xb6\xc3\x9f\x65."),
                     QString::fromUtf8("L'anglais \xc3\xa9"
                                       "crit une g\xc3\xa9n\xc3\xa9ration de "
                                       "mots, don\xe2\x80\x99t worry."),
                     "She lit the lamp at 10.4 past the hour and watched the sea.",
                     "The night was long.", "Morning came at last.", "The end."}));

    // Kept on request: every head and number is there, split words are still joined.
    const QStringList kept = shape(document, {false, false});
    // With both flags cleared, nothing is skipped: each head appears as often as it was printed.
    EXPECT_EQ(kept.count(head), 3);
    EXPECT_EQ(kept.count(chapterHead), 3);
    EXPECT_TRUE(kept.contains("12") && kept.contains("Page 13") && kept.contains("xiv"));
    // Joining split words does not depend on the flags; "wat-"/"ched" is still one word here.
    EXPECT_TRUE(kept.contains("She lit the lamp at 10.4 past the hour and watched the sea."));
}

TEST_F(ShapeTest, AHeadingOnTwoPagesOrFarApartStays) {
    // "Part" opens pages 1 and 5 only: no running head, so it is read.
    const QString document = makeDocument(
        QStringLiteral("parts.djvu"), {"Part I\nThe first part begins.", "It goes on.", "And on.",
                                       "Still on.", "Part II\nThe second part begins."});
    const QStringList lines = shape(document, {});
    EXPECT_TRUE(lines.contains("Part I") || lines.contains("The first part begins."));
    // The heading that opens the document comes first and is not removed as a repeated head.
    EXPECT_EQ(lines.first(), "Part I") << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains("Part II"));
}

TEST_F(ShapeTest, ContentsPagesAreLeftOutOnRequest) {
    const QString document = makeDocument(
        QStringLiteral("contents.djvu"),
        {"Contents\nThe Keeper ........ 1\nThe Storm .......... 12\nMorning 15\nIndex 20",
         "The keeper climbed the stairs."});
    // With only the page furniture skipped, the contents page is read, entries included.
    EXPECT_TRUE(shape(document, {true, false}).contains("Morning 15"));
    // Skipping contents as well leaves only the body page.
    EXPECT_EQ(shape(document, {true, true}), QStringList{"The keeper climbed the stairs."});
}

TEST_F(ShapeTest, ContentsPagesWithNumbersOnTheirOwnLinesAndTheirContinuation) {
    // The contents pages are German, with each page number on its own line, one of them roman.
    // They run onto a second page, whose last entry has no number. The third page's "Kapitel 1" is
    // a heading inside the body text.
    const QString document = makeDocument(
        QStringLiteral("toc.djvu"),
        {"Inhaltsverzeichnis\nVorwort\nvii\nKapitel 1 Der Anfang\n1\nKapitel 2 Die Mitte\n17\n"
         "Kapitel 3 Das Ende\n34",
         "Kapitel 4 Danach\n51\nAnhang\n60\nRegister\n72\nDank",
         "Der Text beginnt hier. Er geht weiter bis zum Ende der Seite und noch weiter.\n"
         "Kapitel 1\nDie zweite Zeile des Buches steht hier."});
    // Both contents pages go, including the continuation whose last line carries no number; the
    // body keeps its own "Kapitel 1" line.
    EXPECT_EQ(shape(document, {true, true}),
              (QStringList{"Der Text beginnt hier. Er geht weiter bis zum Ende der Seite und "
                           "noch weiter.",
                           "Kapitel 1", "Die zweite Zeile des Buches steht hier."}));
}

TEST_F(ShapeTest, LabelsTitlePagesAndSectionHeadsAreJudgedAsAReaderWould) {
    // Numbered chapter labels at the top of each page stay; the book's title on its title page
    // stays though the heads repeat it; a line that occurs once stays; lines without a letter
    // go; a footnote's marker leaves its word and its text waits for the open sentence to end.
    const QString title = QStringLiteral("A SMALL BOOK OF STORMS");
    // The first page is the title page, and the next two repeat the title as their head. The last
    // page instead opens with a numbered capital-letter section head that occurs only there.
    const QString document = makeDocument(
        QStringLiteral("labels.djvu"),
        {title + "\nby Some One",
         title + "\nKapitel 1\nThe storm came in the night and the keeper woke.\n"
                 "He climbed the stairs.\n0 . 2 0 . 4 0 . 6\n12",
         title + "\nKapitel 2\nThe sea was calm again by morning and the structure2 held\n"
                 "firm until the next storm came in\n2 A note on the structure.\n13",
         "1.3. WHAT THE KEEPER SAW\nKapitel 3\nA ship passed the light at dawn.\n"
         "It did not stop.\n14"});
    const QStringList lines = shape(document, {});
    // The title stays only on the title page, and the line of digits and dots goes. The digit
    // glued to "structure" is dropped as a footnote marker. The footnote "2 A note..." is moved
    // after "A ship passed the light at dawn.", the first sentence end after the open sentence
    // "...firm until the next storm came in". Page numbers 12 to 14 go.
    EXPECT_EQ(lines, (QStringList{title, "by Some One", "Kapitel 1",
                                  "The storm came in the night and the keeper woke.",
                                  "He climbed the stairs.", "Kapitel 2",
                                  "The sea was calm again by morning and the structure held",
                                  "firm until the next storm came in", "1.3. WHAT THE KEEPER SAW",
                                  "Kapitel 3", "A ship passed the light at dawn.",
                                  "2 A note on the structure.", "It did not stop."}))
        << lines.join(u'|').toStdString();
}

// Words split by a hyphen at a line's end in a real book's text layer, as (first part, rest).
QList<std::pair<QString, QString>> splitWords(const QString& book) {
    // The raw text layer from djvutxt, not the shaped text, shows where the book split words; the
    // wait is up to sixty seconds.
    QProcess extractor;
    extractor.start(QStringLiteral("djvutxt"), {book});
    EXPECT_TRUE(extractor.waitForFinished(60000));
    const QStringList lines = QString::fromUtf8(extractor.readAllStandardOutput()).split(u'\n');
    // A split is a line ending in a word and a hyphen or soft hyphen, followed by a line that
    // starts with a lower-case letter. A first part that starts with a digit is left out.
    static const QRegularExpression end(QStringLiteral("(\\w+)[-\\x{00AD}]$"));
    static const QRegularExpression start(QStringLiteral("^(\\p{Ll}\\w*)"));
    QList<std::pair<QString, QString>> splits;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const auto a = end.match(lines[i].trimmed());
        const auto b = start.match(lines[i + 1].trimmed());
        if (a.hasMatch() && b.hasMatch() && !a.captured(1)[0].isDigit()) {
            // Both halves are lower-cased to match the lower-cased spoken text they are searched
            // in.
            splits.append({a.captured(1).toLower(), b.captured(1).toLower()});
        }
    }
    return splits;
}

TEST_F(ShapeTest, RealBooksAreHeardWholeInTheirOwnLanguage) {
    const QString corpus = test::SharedCorpus();
    if (corpus.isEmpty()) {
        FAIL() << "no shared corpus beside the checkout: ../shared/corpus is needed";
    }
    struct Book {
        const char* file;
        const char* language;
    };
    for (const Book& b : {Book{"djvulibre-book-en.djvu", "en"},
                          Book{"djvulibre-book-ru.djvu", "ru"}, Book{"czech.djvu", "cs"},
                          Book{"test062C.djvu", "it"}, Book{"conquete_paix.djvu", "fr"}}) {
        SCOPED_TRACE(b.file);
        const QString book = corpus + u'/' + QString::fromLatin1(b.file);
        // Only the language is set; the skipping flags keep their defaults.
        TextShaping shaping;
        shaping.language = QString::fromLatin1(b.language);
        const QStringList lines = shape(book, shaping);
        // All lines become one lower-case string with a space at each end, so a split word is
        // found whatever line it ended up on.
        const QString said = u' ' + lines.join(u' ').toLower() + u' ';
        // Split words are heard whole (or as the compound they are), never in two pieces.
        const auto splits = splitWords(book);
        int whole = 0;
        for (const auto& [left, right] : splits) {
            // A split counts as whole if either the joined word or the hyphenated compound
            // appears. With 200 splits, 200 * 97 / 100 = 194 of them must pass.
            whole += (said.contains(left + right) || said.contains(left + u'-' + right)) ? 1 : 0;
        }
        EXPECT_GE(whole, splits.size() * 97 / 100) << whole << " of " << splits.size();
        // Nothing without a letter is read, and sentences still start with capitals.
        for (const QString& line : lines) {
            EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("\\p{L}"))))
                << line.toStdString();
        }
        // Counts letters that follow a sentence end and whitespace. More than three quarters must
        // be capitals: with 100 of them, 100 * 3 / 4 = 75, so at least 76.
        const QRegularExpression starts(QStringLiteral("[.!?]\\s+(\\p{L})"));
        int capitals = 0;
        int all = 0;
        for (auto it = starts.globalMatch(lines.join(u' ')); it.hasNext();) {
            capitals += it.next().captured(1)[0].isUpper() ? 1 : 0;
            ++all;
        }
        EXPECT_GT(capitals, all * 3 / 4);
    }
}

TEST_F(ShapeTest, ARealBooksRunningHeadIsSpokenAtMostOnce) {
    const QString corpus = test::SharedCorpus();
    if (corpus.isEmpty()) {
        FAIL() << "no shared corpus beside the checkout: ../shared/corpus is needed";
    }
    // A scanned lecture whose pages carry "THE THEORY OF NUMBERS 5" and "4 SOME FAMOUS PROBLEMS
    // OF" as running heads, with the page number in them.
    const QString book = corpus + QStringLiteral("/testE007.djvu");
    // Counts lines made of the head alone, with only digits and spaces around it, so a page number
    // printed beside the head still counts; case is ignored.
    const auto standing = [](const QStringList& lines, const char* head) {
        return lines
            .filter(QRegularExpression(QStringLiteral("^[\\s\\d]*%1[\\s\\d]*$").arg(head),
                                       QRegularExpression::CaseInsensitiveOption))
            .size();
    };
    const QStringList kept = shape(book, {false, false});
    const QStringList shaped = shape(book, {});
    // Unshaped, each head stands alone on at least ten lines; once shaped, at most one such line
    // may remain.
    EXPECT_GE(standing(kept, "THE THEORY OF NUMBERS"), 10);
    EXPECT_GE(standing(kept, "SOME FAMOUS PROBLEMS OF"), 10);
    EXPECT_LE(standing(shaped, "THE THEORY OF NUMBERS"), 1);
    EXPECT_LE(standing(shaped, "SOME FAMOUS PROBLEMS OF"), 1);
    // Only furniture went: the body's words are all still there.
    EXPECT_GT(shaped.join(' ').size(), kept.join(' ').size() * 95 / 100);
}

}  // namespace
}  // namespace pv

namespace pv {
namespace {

// The marks go in as PageMark entries, and each mark character in the output is rendered as its
// index, so expected lines are plain strings.
class MarkTest : public test::ScratchTest {
  protected:
    // Shapes the extractor-style text (pages ended by form feeds) with marks; the lines, with
    // each mark shown as <n>.
    QStringList shapeWithMarks(const QByteArray& extracted, const QList<PageMark>& marks,
                               const TextShaping& shaping = {}) {
        writeFile(QStringLiteral("extracted.txt"), extracted);
        // The empty braces leave the argument between the shaping and the marks at its default.
        ShapeSpokenText(path(QStringLiteral("extracted.txt")), path(QStringLiteral("shaped.txt")),
                        shaping, {}, marks);
        QStringList lines;
        for (const QString& line :
             QString::fromUtf8(readFile(QStringLiteral("shaped.txt"))).split(u'\n')) {
            QString shown;
            for (const QChar c : line) {
                // A mark is the character kFirstMark + n, and IsMark picks these out; kFirstMark +
                // 5 is shown as <5>.
                shown +=
                    IsMark(c) ? QStringLiteral("<%1>").arg(c.unicode() - kFirstMark) : QString(c);
            }
            lines << shown;
        }
        // Empty lines, including the one after the final newline, are removed, so the expected
        // lists hold only spoken lines.
        lines.removeAll(QString());
        return lines;
    }
    // Pages are counted from zero. An empty heading puts the mark on the page's first line.
    static PageMark mark(int page, const char* heading, int n) {
        return {page, QString::fromUtf8(heading), QChar(char16_t(kFirstMark + n))};
    }
};

TEST(SpokenText, HeadingsAreFoundWhateverTheirCaseAndPunctuation) {
    const QStringList page{"12", "CHAPTER III.", "The Storm", "It rained. Chapter 3: the storm",
                           "art is long"};
    // FindHeading returns the index of the line where the heading starts, or -1. A heading may run
    // over several lines with different case and punctuation: "Chapter III: The Storm" matches
    // "CHAPTER III." followed by "The Storm", at index 1.
    EXPECT_EQ(FindHeading(page, "Chapter III: The Storm"), 1);
    EXPECT_EQ(FindHeading(page, "chapter 3 - THE STORM"), 3);
    EXPECT_EQ(FindHeading(page, "Art"), 4) << "whole words only, never inside \"Chapter\"";
    EXPECT_EQ(FindHeading({"Our results show it.", "Results", "We found"}, "Results"), 1)
        << "a heading starts its line; the same word in a sentence before it is not it";
    EXPECT_EQ(FindHeading({"Our results show it.", "More"}, "Results"), -1)
        << "one word inside a sentence is no heading";
    EXPECT_EQ(FindHeading({"See how the storm came.", "More"}, "How the Storm"), 0)
        << "three words or more: the first place at all";
    EXPECT_EQ(FindHeading(page, "The Flood"), -1);
    // A heading without any words is never found.
    EXPECT_EQ(FindHeading(page, "..."), -1);
}

TEST_F(MarkTest, MarksGoBeforeTheirHeadingOrTheirPagesFirstLine) {
    const QByteArray text =
        "Preface text here.\n\f"
        "Some words before.\nCHAPTER ONE\nThe Start\nIt begins.\n\f"
        "More of it.\n\f";
    // Page 0 has an empty heading, so <0> goes on its first line. Page 1's heading is found two
    // lines down, across "CHAPTER ONE" and "The Start", which also gains a full stop. Page 2's
    // heading is not on the page, so <2> falls back to its first line. The mark for page 9, past
    // the last page, is written on its own at the end.
    EXPECT_EQ(shapeWithMarks(text, {mark(0, "", 0), mark(1, "Chapter One: the start", 1),
                                    mark(2, "Not on the page", 2), mark(9, "", 3)}),
              (QStringList{"<0>Preface text here.", "Some words before.", "<1>CHAPTER ONE",
                           "The Start.", "It begins.", "<2>More of it.", "<3>"}));
}

TEST_F(MarkTest, AHeadingIsNotRunIntoTheSentenceAfterIt) {
    const QByteArray text =
        "2.1 Vectors and assignment\nR operates on named data structures.\n"
        "2.2 Arithmetic: \nOperators work on vectors.\nSee the chapter on\n"
        "Vectors and assignment in the manual.\n\f";
    // A heading line is ended with a full stop unless it already ends in punctuation such as ":",
    // and it is not joined with the next line. The later line that merely repeats the heading's
    // words gets no mark.
    EXPECT_EQ(
        shapeWithMarks(text, {mark(0, "Vectors and assignment", 0), mark(0, "Arithmetic", 1)}),
        (QStringList{"<0>2.1 Vectors and assignment.", "R operates on named data structures.",
                     "<1>2.2 Arithmetic:", "Operators work on vectors.", "See the chapter on",
                     "Vectors and assignment in the manual."}));
}

TEST_F(MarkTest, WebAddressesBrokenAtALinesEndAreJoined) {
    const QByteArray text =
        "Siehe https:\n//wiki.debian.org/HowToSetupADebianRepository f\xc3\xbcr mehr.\n"
        "Or read https://wiki.debian.org/\nHowToSetupADebianRepository and www.debian.\n"
        "org/doc today.\nThe page is https://example.org/\nThen we go on.\n"
        "See http://www.w3.org/Graphics/JPEG/jfif.txt.\n6.4 TIFF\n\f";
    // An address broken after "https:", after a slash or inside a host name is joined with no
    // space. An address that ends a line before a new sentence starts, and one that is followed by
    // a heading line, stay apart.
    EXPECT_EQ(shapeWithMarks(text, {}),
              (QStringList{QString::fromUtf8("Siehe https://wiki.debian.org/"
                                             "HowToSetupADebianRepository f\xc3\xbcr mehr."),
                           "Or read https://wiki.debian.org/HowToSetupADebianRepository and "
                           "www.debian.org/doc today.",
                           "The page is https://example.org/", "Then we go on.",
                           "See http://www.w3.org/Graphics/JPEG/jfif.txt.", "6.4 TIFF"}));
}

TEST_F(MarkTest, RunningHeadsCutShortFromTheirSectionsTitleAreNotRead) {
    // Heads in capitals, numbered, cut with "..." and changing with every section: each is the
    // start of an outline entry, after a label word perhaps.
    const QByteArray text =
        "Wie spricht man Debian aus und was bedeutet das Wort?\nDer Name wird so gesprochen.\n\f"
        "1.7. WIE SPRICHT MAN DEBIAN AUS UND ...\nEs gibt viele Wege, das zu sagen.\n"
        "Und noch mehr Text hier.\n\f"
        "Kapitel 5. F\xc3\xbcr debian-systeme ...\nPakete werden gebaut.\nMit vielen "
        "Werkzeugen.\n\f"
        "F\xc3\xbcr Debian-Systeme entwickeln\nEin Text.\n\f"
        "Wie spricht man Debian\nist eine Frage, die oft kommt.\n\f";
    // The heads on pages 1 and 2 occur once each, yet both are dropped, since each begins a marked
    // heading, the second after its label word. The last page's line begins the first heading but
    // goes on as a sentence, so it is kept.
    TextShaping shaping;
    shaping.skipPageFurniture = true;
    EXPECT_EQ(
        shapeWithMarks(text,
                       {mark(0, "Wie spricht man Debian aus und was bedeutet das Wort?", 0),
                        mark(3, "F\xc3\xbcr Debian-Systeme entwickeln", 1)},
                       shaping),
        (QStringList{"<0>Wie spricht man Debian aus und was bedeutet das Wort?",
                     "Der Name wird so gesprochen.", "Es gibt viele Wege, das zu sagen.",
                     "Und noch mehr Text hier.", "Pakete werden gebaut.", "Mit vielen Werkzeugen.",
                     QString::fromUtf8("<1>F\xc3\xbcr Debian-Systeme entwickeln."), "Ein Text.",
                     "Wie spricht man Debian", "ist eine Frage, die oft kommt."}))
        << "a line that starts a title but goes on as a sentence is text";
}

TEST_F(MarkTest, AMarkWhoseLineIsNotReadGoesWithTheNextLineRead) {
    // The heading is also the running head: kept where its section starts, dropped elsewhere;
    // the contents page is skipped and its mark goes with the next line read.
    QByteArray text;
    const char* words[] = {"alpha", "beta", "gamma", "delta"};
    // Each of the four pages carries the head "THE BOOK", one line of text and its page number.
    for (int page = 1; page <= 4; ++page) {
        text += QByteArray("THE BOOK\nOn ") + words[page - 1] + ".\n" + QByteArray::number(page) +
                "\n\f";
    }
    text +=
        "Contents\nOne .... 1\nTwo .... 2\nThree .... 3\nFour .... 4\n\f"
        "Last words.\n\f";
    TextShaping shaping;
    shaping.skipContents = true;
    // Mark 5 asks for "The Book" on page 1. There the head is kept, with a full stop and the mark,
    // ahead of "On beta.", and on the other pages it goes. Mark 6 belongs to page 4, the skipped
    // contents page, so it attaches to "Last words." on the next page.
    EXPECT_EQ(shapeWithMarks(text, {mark(1, "The Book", 5), mark(4, "", 6)}, shaping),
              (QStringList{"On alpha.", "<5>THE BOOK.", "On beta.", "On gamma.", "On delta.",
                           "<6>Last words."}));
}

TEST_F(MarkTest, AHeadNamingTheSectionGoesButTheSectionsOwnHeadingStays) {
    const QByteArray text =
        "1.3 What the keeper saw\nThe light turned all night.\nShips passed it.\n\f"
        "1.3. WHAT THE KEEPER SAW\nNone of them stopped.\nThe sea was calm.\n\f";
    // The capitalised, dotted repeat on the second page is dropped as a head, while the marked
    // heading on page 0 stays and gains a full stop.
    EXPECT_EQ(shapeWithMarks(text, {mark(0, "1.3 What the keeper saw", 1)}),
              (QStringList{"<1>1.3 What the keeper saw.", "The light turned all night.",
                           "Ships passed it.", "None of them stopped.", "The sea was calm."}));
}

TEST_F(MarkTest, TheDocumentsOwnPrivateCharactersNeverActAsMarks) {
    // U+E005 in the document (as some OCR fonts write ligatures), escaped as the extractor does.
    EXPECT_EQ(shapeWithMarks("of\\356\\200\\205ce\n\f", {}), (QStringList{"of ce"}));
    writeFile(QStringLiteral("only.txt"), "\\356\\200\\201\n\f");
    // The page holds only such a character, so with a mark added there is still no text, and
    // ShapeSpokenText returns false.
    EXPECT_FALSE(ShapeSpokenText(path(QStringLiteral("only.txt")), path(QStringLiteral("o.txt")),
                                 {}, {}, {mark(0, "", 1)}))
        << "a mark alone is nothing to speak";
}

}  // namespace
}  // namespace pv
