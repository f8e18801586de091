#include "conversion/spoken_text.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "base/app_error.h"
#include "documents/escape_decoder.h"
#include "platform/speech_engine.h"

namespace pv {

namespace {

constexpr int kEdgeLines = 2;     // lines at each end of a page that may be furniture
constexpr int kLeastRepeats = 3;  // pages a running head must appear on
constexpr int kNearPages = 2;     // running heads come back within this many pages
constexpr int kLeastNearRepeats = 2;
constexpr int kLeastContentsLines = 4;
constexpr double kContentsShare = 0.6;
constexpr int kLeastWordsInASentence = 3;  // a heading found inside a line must be this long

// Reads the extractor's text one page at a time (a page ends with a form feed).
class PageReader {
  public:
    explicit PageReader(const QString& path) : file_(path) {
        if (!file_.open(QIODevice::ReadOnly)) {
            throw AppError::cannotRead(path, file_.errorString());
        }
    }
    // The next page's lines, decoded; false at the end.
    bool next(QStringList& lines) {
        lines.clear();
        if (file_.atEnd()) {
            return false;
        }
        while (!file_.atEnd()) {
            QByteArray raw = file_.readLine();
            bool pageEnds = false;
            const qsizetype feed = raw.indexOf('\f');
            if (feed >= 0) {
                // The rest after a form feed belongs to the next page.
                file_.seek(file_.pos() - (raw.size() - feed - 1));
                raw.truncate(feed);
                pageEnds = true;
            }
            while (raw.endsWith('\n') || raw.endsWith('\r')) {
                raw.chop(1);
            }
            QString line = DecodeEscapes(raw);
            for (QChar& c : line) {
                if (IsMark(c)) {
                    c = u' ';
                }
            }
            lines.append(line);
            if (pageEnds) {
                break;
            }
        }
        return true;
    }

  private:
    QFile file_;
};

// Positions of the non-blank lines at the top and bottom of a page.
QList<int> edgeLines(const QStringList& lines) {
    QList<int> filled;
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].trimmed().isEmpty()) {
            filled.append(i);
        }
    }
    QList<int> edges;
    for (int k = 0; k < filled.size(); ++k) {
        if (k < kEdgeLines || k >= filled.size() - kEdgeLines) {
            edges.append(filled[k]);
        }
    }
    return edges;
}

struct Repeats {
    int pages = 0;
    int nearPages = 0;
    int lastPage = -1000;
};

bool endsWithLetterHyphen(const QString& line) {
    return line.size() >= 2 && line.endsWith(u'-') && line[line.size() - 2].isLetter();
}

bool startsWithLowercase(const QString& line) {
    const QString t = line.trimmed();
    return !t.isEmpty() && t[0].isLetter() && t[0].isLower();
}

// Writes lines, joining a word split by a hyphen at a line's end with its rest on the next.
class LineWriter {
  public:
    explicit LineWriter(const QString& path) : file_(path) {
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            throw AppError::cannotWrite(path, file_.errorString());
        }
    }
    void add(const QString& line) {
        if (held_ && endsWithLetterHyphen(pending_) && startsWithLowercase(line)) {
            pending_.chop(1);
            pending_ += line.trimmed();
            return;
        }
        flush();
        pending_ = line;
        held_ = true;
    }
    // True once a line with anything but blanks and control characters was written.
    bool close() {
        flush();
        file_.close();
        if (file_.error() != QFileDevice::NoError) {
            throw AppError::cannotWrite(file_.fileName(), file_.errorString());
        }
        return spoken_;
    }

  private:
    void flush() {
        if (held_) {
            for (const QChar c : pending_) {
                spoken_ = spoken_ || (c.unicode() > u' ' && !IsMark(c));
            }
            const QByteArray bytes = pending_.toUtf8() + '\n';
            if (file_.write(bytes) != bytes.size()) {
                throw AppError::cannotWrite(file_.fileName(), file_.errorString());
            }
            held_ = false;
        }
    }

    QFile file_;
    QString pending_;
    bool held_ = false;
    bool spoken_ = false;
};

// Letters and digits, lowercased, each run of anything else one space.
QString searchForm(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c.isLetterOrNumber()) {
            out += c.toLower();
        } else if (!out.endsWith(u' ')) {
            out += u' ';
        }
    }
    return out;
}

}  // namespace

int FindHeading(const QStringList& lines, const QString& heading) {
    const QString wanted = searchForm(heading).trimmed();
    if (wanted.isEmpty()) {
        return -1;
    }
    QString page = QStringLiteral(" ");
    QList<qsizetype> starts;
    for (const QString& line : lines) {
        starts.append(page.size());
        page += searchForm(line);
        if (!page.endsWith(u' ')) {
            page += u' ';
        }
    }
    // A heading starts a line: a match there wins over an earlier one inside a sentence, and a
    // heading of one or two words ("Results") is only taken where it starts a line, since the
    // same words are common in a sentence.
    const QString needle = u' ' + wanted + u' ';
    const bool longEnough = wanted.count(u' ') + 1 >= kLeastWordsInASentence;
    int first = -1;
    for (qsizetype found = page.indexOf(needle); found >= 0;
         found = page.indexOf(needle, found + 1)) {
        // The line whose text holds the heading's first letter.
        const auto line = std::upper_bound(starts.cbegin(), starts.cend(), found + 1) - 1;
        if (*line == found + 1) {
            return static_cast<int>(line - starts.cbegin());
        }
        if (first < 0 && longEnough) {
            first = static_cast<int>(line - starts.cbegin());
        }
    }
    return first;
}

bool IsPageNumberLine(const QString& line) {
    static const QRegularExpression number(
        QStringLiteral("^[\\s\\-–—]*(page\\s+)?([0-9]{1,5}|[ivxlcdm]{1,8})(\\s+of\\s+[0-9]{1,5})?["
                       "\\s\\-–—]*$"),
        QRegularExpression::CaseInsensitiveOption);
    return number.match(line).hasMatch();
}

QString FurnitureKey(const QString& line) {
    QString key;
    for (const QChar c : line.toLower()) {
        if (!c.isDigit()) {
            key += c;
        }
    }
    return key.simplified();
}

bool IsContentsPage(const QStringList& lines) {
    static const QRegularExpression entry(
        QStringLiteral(
            "(\\.\\s?\\.\\s?\\.\\s?\\.|\\s([0-9]{1,4}|[ivxlcdm]{1,7})(\\s*[-–,]\\s*[0-9]{1,4})*$)"),
        QRegularExpression::CaseInsensitiveOption);
    int filled = 0;
    int entries = 0;
    for (const QString& line : lines) {
        const QString t = line.trimmed();
        if (t.isEmpty()) {
            continue;
        }
        ++filled;
        if (entry.match(t).hasMatch()) {
            ++entries;
        }
    }
    return filled >= kLeastContentsLines && entries >= kContentsShare * filled;
}

bool ShapeSpokenText(const QString& extracted, const QString& shaped, const TextShaping& shaping,
                     const std::function<void()>& eachPage, const QList<PageMark>& marks) {
    const auto pageDone = [&eachPage] {
        if (eachPage) {
            eachPage();
        }
    };
    // First reading: how often each line at a page's edge comes back, and how near.
    QHash<QString, Repeats> repeats;
    if (shaping.skipPageFurniture) {
        PageReader reader(extracted);
        QStringList lines;
        for (int page = 0; reader.next(lines); ++page) {
            QSet<QString> onThisPage;
            for (const int i : edgeLines(lines)) {
                const QString key = FurnitureKey(lines[i]);
                if (key.isEmpty() || onThisPage.contains(key)) {
                    continue;
                }
                onThisPage.insert(key);
                Repeats& r = repeats[key];
                ++r.pages;
                if (page - r.lastPage <= kNearPages) {
                    ++r.nearPages;
                }
                r.lastPage = page;
            }
            pageDone();
        }
    }
    const auto isRunning = [&repeats](const QString& line) {
        const auto found = repeats.constFind(FurnitureKey(line));
        return found != repeats.cend() && found->pages >= kLeastRepeats &&
               found->nearPages >= kLeastNearRepeats;
    };

    // Second reading: what is left is written out, with the marks.
    PageReader reader(extracted);
    LineWriter out(shaped);
    QStringList lines;
    qsizetype nextMark = 0;
    QString carried;  // marks whose line was not read
    for (int page = 0; reader.next(lines); ++page) {
        pageDone();
        QHash<int, QString> marksAt;
        for (; nextMark < marks.size() && marks[nextMark].page <= page; ++nextMark) {
            const int line = FindHeading(lines, marks[nextMark].heading);
            marksAt[std::max(line, 0)] += marks[nextMark].mark;
        }
        if (shaping.skipContents && IsContentsPage(lines)) {
            for (int i = 0; i < lines.size(); ++i) {
                carried += marksAt.value(i);
            }
            continue;
        }
        QSet<int> dropped;
        if (shaping.skipPageFurniture) {
            for (const int i : edgeLines(lines)) {
                if (IsPageNumberLine(lines[i]) || isRunning(lines[i])) {
                    dropped.insert(i);
                }
            }
        }
        for (int i = 0; i < lines.size(); ++i) {
            carried += marksAt.value(i);
            if (!dropped.contains(i) && !lines[i].trimmed().isEmpty()) {
                out.add(carried + lines[i]);
                carried.clear();
            }
        }
    }
    for (; nextMark < marks.size(); ++nextMark) {
        carried += marks[nextMark].mark;  // pages the text does not reach
    }
    if (!carried.isEmpty()) {
        out.add(carried);
    }
    return out.close();
}

}  // namespace pv
