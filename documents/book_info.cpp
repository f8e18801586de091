/*
 * Reads a DjVu document's title, author, language, page count and outline from one run of the
 * document editor, whose captured output ReadBookInfo splits into a metadata part and an
 * outline-and-pages part. SexpReader is a small cursor over quoted strings, parentheses and bare
 * symbols that both parsers share. ParseMetadata takes one key and quoted value per line.
 * ParseOutlineAndPages flattens the nested bookmark lists through readEntry into depth-tagged
 * entries, then reads the page lines that follow them. Only after that does it resolve each
 * bookmark target, because the page count and the name and title tables come from those lines.
 */
#include "documents/book_info.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include "base/path_utils.h"
#include "base/run_and_wait.h"
#include "platform/external_tools.h"

namespace pv {

namespace {

// Given to RunAndWait as its window argument.
constexpr int kHiddenWindow = 0;
// 16 << 20 is 16,777,216 bytes; at most this much of the editor's output file is read.
constexpr qsizetype kMostOutput = 16 << 20;

// The editor's quoted strings: C escapes, non-ASCII bytes as three octal digits.
class SexpReader {
  public:
    // Only a reference to the bytes is kept, so the array must outlive the reader.
    explicit SexpReader(const QByteArray& text) : text_(text) {}

    void skipSpace() {
        // Every byte at or below the space counts as a blank; the unsigned cast keeps non-ASCII
        // bytes, which are negative as char, from counting too.
        while (at_ < text_.size() && static_cast<unsigned char>(text_[at_]) <= ' ') {
            ++at_;
        }
    }
    bool atEnd() {
        skipSpace();
        return at_ >= text_.size();
    }
    // Returns '\0' at the end, which matches none of the characters that callers test for.
    char peek() {
        skipSpace();
        return at_ < text_.size() ? text_[at_] : '\0';
    }
    // Consumes the character only when it matches, so a failed take leaves the position unchanged.
    bool take(char c) {
        if (peek() != c) {
            return false;
        }
        ++at_;
        return true;
    }
    // A quoted string; false (nothing taken) when none comes next.
    bool string(QString& out) {
        if (!take('"')) {
            return false;
        }
        QByteArray bytes;
        // Without a closing quote the rest of the text is taken, and at_ then ends one past the
        // size, which atEnd and peek still treat as the end.
        while (at_ < text_.size() && text_[at_] != '"') {
            char c = text_[at_++];
            // A backslash that is the last byte is kept as it is.
            if (c == '\\' && at_ < text_.size()) {
                c = escaped();
            }
            bytes.append(c);
        }
        ++at_;  // the closing quote
        // Bytes are collected first so that consecutive octal escapes, such as \303 followed by a
        // second byte, join into one UTF-8 character.
        out = QString::fromUtf8(bytes);
        return true;
    }
    // Skips a symbol or a whole list.
    void skipItem() {
        // depth counts the lists still open: a string or symbol at depth 0 ends after one pass,
        // while "(a (b) c)" goes to 1, 2, 1 and then 0 and stops after its own closing
        // parenthesis.
        int depth = 0;
        QString ignored;
        do {
            if (string(ignored)) {
                continue;
            }
            if (take('(')) {
                ++depth;
            } else if (take(')')) {
                --depth;
            } else {
                // A symbol runs up to a blank, a parenthesis or a quote; at the end of the text
                // nothing moves and the loop stops through atEnd.
                while (at_ < text_.size() && static_cast<unsigned char>(text_[at_]) > ' ' &&
                       text_[at_] != '(' && text_[at_] != ')' && text_[at_] != '"') {
                    ++at_;
                }
            }
        } while (depth > 0 && !atEnd());
    }
    qsizetype position() const { return at_; }

  private:
    // Reads up to three octal digits: "\303" gives 3*64 + 0*8 + 3 = 195. The letters map to C
    // control characters, and any other character, such as a quote or a backslash, stands for
    // itself.
    char escaped() {
        const char c = text_[at_++];
        if (c >= '0' && c <= '7') {
            int value = c - '0';
            for (int digits = 1;
                 digits < 3 && at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '7';
                 ++digits) {
                value = value * 8 + (text_[at_++] - '0');
            }
            return static_cast<char>(value);
        }
        switch (c) {
            case 'n':
                return '\n';
            case 't':
                return '\t';
            case 'r':
                return '\r';
            case 'f':
                return '\f';
            case 'v':
                return '\v';
            case 'b':
                return '\b';
            case 'a':
                return '\a';
            default:
                return c;
        }
    }

    const QByteArray& text_;
    // The index of the next unread byte.
    qsizetype at_ = 0;
};

// A bookmark as read, before its target is turned into a page number.
struct RawEntry {
    QString title;
    QString target;
    int depth;
};

// ("title" "target" child...) with its children, depth first.
void readEntry(SexpReader& in, int depth, QList<RawEntry>& out) {
    // The caller has already taken the opening parenthesis; a missing title or target stays empty.
    RawEntry entry{{}, {}, depth};
    in.string(entry.title);
    in.string(entry.target);
    // The entry is appended before its children, so the flat list keeps parents ahead of their
    // descendants.
    out.append(entry);
    while (!in.atEnd() && in.peek() != ')') {
        if (in.take('(')) {
            readEntry(in, depth + 1, out);
        } else {
            // Extra strings or symbols after the title and target are skipped; only nested lists
            // become children.
            in.skipItem();
        }
    }
    in.take(')');
}

QByteArray runEditor(Host& host, const QString& document, const QString& script,
                     const QString& outputFile) {
    // Removing a leftover file first keeps an older run's output from being read when this run
    // writes none.
    QFile::remove(outputFile);
    const ToolResult result = RunAndWait(host, QString::fromLatin1(kDocumentEditorProgram),
                                         {PathArgument(document), QStringLiteral("-e"), script},
                                         kHiddenWindow, {}, nullptr, outputFile);
    QFile out(outputFile);
    QByteArray text;
    // A failed run or an unreadable file gives empty text, which both parsers turn into an empty
    // BookInfo.
    if (result.succeeded() && out.open(QIODevice::ReadOnly)) {
        text = out.read(kMostOutput);
    }
    out.close();
    QFile::remove(outputFile);
    return text;
}

}  // namespace

void ParseMetadata(const QByteArray& text, BookInfo& info) {
    for (const QByteArray& line : text.split('\n')) {
        // Lines with no quote, or with one at the very start (no key), are skipped.
        const qsizetype quote = line.indexOf('"');
        if (quote <= 0) {
            continue;
        }
        // The key is the text before the first quote, trimmed and lower-cased, so "Title " matches
        // "title".
        const QByteArray key = line.left(quote).trimmed().toLower();
        SexpReader reader(line);
        reader.skipItem();  // the key
        QString value;
        if (!reader.string(value)) {
            continue;
        }
        // For example, "A   Tale\nof Two" becomes "A Tale of Two". When a key appears twice, the
        // later line wins.
        value = value.simplified();
        if (key == "title") {
            info.title = value;
        } else if (key == "author") {
            info.author = value;
        } else if (key == "language" || key == "lang") {
            info.language = value;
        }
    }
}

void ParseOutlineAndPages(const QByteArray& text, BookInfo& info) {
    QList<RawEntry> entries;
    SexpReader in(text);
    qsizetype pagesFrom = 0;
    // Output that does not start with "(" has no outline, and all of it is read as page lines.
    if (in.peek() == '(') {
        in.take('(');
        in.skipItem();  // "bookmarks"
        // Each list directly inside the outer one is a top-level entry at depth 0.
        while (!in.atEnd() && in.peek() != ')') {
            if (in.take('(')) {
                readEntry(in, 0, entries);
            } else {
                in.skipItem();
            }
        }
        in.take(')');
        // Page lines are read only after the outline, so nothing inside the bookmarks can be taken
        // for a page.
        pagesFrom = in.position();
    }
    // "   12 P     3456  page12.djvu", with " T=iv" when the page has a title: one line a page.
    static const QRegularExpression pageLine(
        QStringLiteral("^\\s*(\\d+)\\s+P\\s+\\d+\\s+(\\S+)(?:\\s+T=(.+))?$"));
    QHash<QString, int> pageByName;
    QHash<QString, int> pageByTitle;  // a target names the page's file first, else its title
    int pages = 0;
    for (const QByteArray& line : text.mid(pagesFrom).split('\n')) {
        const auto match = pageLine.match(QString::fromUtf8(line).trimmed());
        if (match.hasMatch()) {
            // The count is the number of matching lines, not the largest page number.
            ++pages;
            const int page = match.captured(1).toInt();
            // A repeated file name keeps its last page, because insert replaces the value.
            pageByName.insert(match.captured(2), page);
            // A repeated title keeps its first page.
            if (!match.captured(3).isEmpty() && !pageByTitle.contains(match.captured(3))) {
                pageByTitle.insert(match.captured(3), page);
            }
        }
    }
    info.pageCount = pages;
    for (const RawEntry& raw : entries) {
        // Targets not starting with "#", such as links, keep page 0.
        OutlineEntry entry{raw.title.simplified(), 0, raw.depth};
        if (raw.target.startsWith(u'#')) {
            const QString target = raw.target.mid(1);
            bool number = false;
            const int page = target.toInt(&number);
            // toInt accepts a sign, so "#+3" is looked up as a name instead. With 86 pages, "#12"
            // gives 12, while "#0" and "#99" give 0.
            if (number && !target.startsWith(u'+') && !target.startsWith(u'-')) {
                entry.page = page >= 1 && page <= pages ? page : 0;
            } else {
                // The file name is looked up first, then the title, then 0.
                entry.page = pageByName.value(target, pageByTitle.value(target, 0));
            }
        }
        info.outline.append(entry);
    }
}

QString TitleOf(const BookInfo& info, const QString& document) {
    // For a document "/books/Moby.djvu" with no metadata title, this gives "Moby".
    return info.title.isEmpty() ? StripExtension(FileNamePart(document)) : info.title;
}

BookInfo ReadBookInfo(Host& host, const QString& document, const QString& workFolder) {
    // One run for all three: the metadata lines start with their key, the outline with "(",
    // and the page list's lines with blanks.
    const QByteArray text =
        runEditor(host, document, QStringLiteral("print-meta; print-outline; ls"),
                  workFolder + QStringLiteral("/book-info.txt"));
    qsizetype metadataEnd = 0;
    // The metadata lines are those before the first line that starts with "(" (the outline) or a
    // blank (a page line); empty text gives an empty metadata part.
    while (metadataEnd < text.size() && text[metadataEnd] != '(' && text[metadataEnd] != ' ') {
        const qsizetype lineEnd = text.indexOf('\n', metadataEnd);
        metadataEnd = lineEnd < 0 ? text.size() : lineEnd + 1;
    }
    BookInfo info;
    ParseMetadata(text.left(metadataEnd), info);
    ParseOutlineAndPages(text.mid(metadataEnd), info);
    return info;
}

}  // namespace pv
