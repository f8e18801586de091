/*
 * Splits the extractor's output into pages at form feeds. next() reads lines up to the next form
 * feed and seeks back, so bytes after the feed begin the following page. Each line passes through
 * DecodeEscapes and then Tidy.
 */
#include "text/page_reader.h"

#include "core/app_error.h"
#include "core/escape_decoder.h"
#include "core/speech_marks.h"

namespace pv {

namespace {
constexpr char16_t kSoftHyphen = 0x00AD;
constexpr char16_t kNotSign = 0x00AC;  // some OCR marks a line-end hyphen with it
}  // namespace

PageReader::PageReader(const QString& path) : file_(path) {
    if (!file_.open(QIODevice::ReadOnly)) {
        throw AppError::cannotRead(path, file_.errorString());
    }
}

QString PageReader::Tidy(const QString& raw) {
    QString line;
    line.reserve(raw.size());
    for (const QChar c : raw) {
        // Tabs survive. Other controls and mark characters become spaces, and trailing spaces are
        // then trimmed.
        if (IsMark(c) || (c.unicode() < u' ' && c != u'\t')) {
            line += u' ';  // zone separators (VT, GS, US) and stray controls
        } else {
            line += c;
        }
    }
    while (!line.isEmpty() && line.back().isSpace()) {
        line.chop(1);
    }
    // A soft hyphen or not sign counts as a line-end hyphen only after a letter: "3¬" is left
    // alone.
    const bool softEnd = !line.isEmpty() &&
                         (line.back() == kSoftHyphen || line.back() == kNotSign) &&
                         line.size() >= 2 && line[line.size() - 2].isLetter();
    if (softEnd) {
        line.chop(1);
    }
    line.remove(kSoftHyphen);
    if (softEnd) {
        line += kSoftHyphen;
    }
    return line;
}

bool PageReader::next(QStringList& lines) {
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
        lines.append(Tidy(DecodeEscapes(raw)));
        if (pageEnds) {
            break;
        }
    }
    return true;
}

}  // namespace pv
