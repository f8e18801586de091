#include "text/language_sample.h"

#include <QFile>
#include <QIODevice>

#include "core/escape_decoder.h"
#include "text/contents_pages.h"

namespace pv {

namespace {

// Page, column, region and paragraph ends all end a line as well.
bool EndsLine(char c) {
    return c == '\n' || c == '\f' || c == '\v' || c == '\x1d' || c == '\x1f' || c == '\r';
}

// The next line, without its end; false at the end of the text. A line longer than the whole
// sample is cut, so one endless line cannot be read into memory.
bool ReadLine(QIODevice& in, QByteArray& line) {
    line.clear();
    char c = 0;
    bool any = false;
    while (in.getChar(&c)) {
        any = true;
        if (EndsLine(c)) {
            return true;
        }
        if (line.size() < kLanguageSampleBytes) {
            line.append(c);
        }
    }
    return any;
}

// A cut line may end inside a letter's bytes or a word; back off to the last space.
void TrimCut(QByteArray& line) {
    if (line.size() < kLanguageSampleBytes) {
        return;
    }
    const qsizetype space = line.lastIndexOf(' ');
    line.truncate(space < 0 ? 0 : space);
}

// Kept lines from `from` on (from the start of the next line when `from` is inside one).
QByteArray Collect(QIODevice& in, qint64 from) {
    QByteArray sample;
    if (!in.seek(from)) {
        return sample;
    }
    QByteArray line;
    if (from > 0) {
        ReadLine(in, line);  // the rest of a line begun before `from`
    }
    while (sample.size() < kLanguageSampleBytes && ReadLine(in, line)) {
        TrimCut(line);
        const QString text = DecodeEscapes(line).trimmed();
        if (text.isEmpty() || IsContentsLine(text) || IsContentsHeading(text)) {
            continue;
        }
        sample += text.toUtf8();
        sample += '\n';
    }
    return sample;
}

}  // namespace

QByteArray LanguageSample(QIODevice& text) {
    const qint64 from = text.size() / 10;
    if (from > 0) {
        QByteArray sample = Collect(text, from);
        if (sample.size() >= kLanguageSampleBytes) {
            return sample;
        }
    }
    return Collect(text, 0);
}

QByteArray LanguageSample(const QString& textFile) {
    QFile file(textFile);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return LanguageSample(file);
}

}  // namespace pv
