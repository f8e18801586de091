#include "text/text_chunker.h"

#include "text/ascii_speech.h"

#include <QFile>
#include <algorithm>
#include <string_view>

#include "core/app_error.h"
#include "core/file_utils.h"
#include "core/path_utils.h"
#include "core/procedure.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "text/letter_case.h"

namespace pv {

namespace {

bool isSpeakable(char16_t c) {
    // Besides letters, digits and the marks that pause: the symbols the engine reads itself in
    // a language for which no words of our own are given.
    static constexpr std::u16string_view kKept = u" !,.;:?%$+=<>@&#§/°±×÷£¥€‰";
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           kKept.find(c) != std::u16string_view::npos;
}

// Characters that Windows-1252 places at 0x80..0x9F.
bool isWindows1252Extra(char16_t c) {
    static constexpr char16_t kExtras[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018,
                                           0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
                                           0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
    for (char16_t e : kExtras) {
        if (c == e) {
            return true;
        }
    }
    return false;
}

QString commas(int n) {
    return QString(n, u',');
}

bool isSentenceMark(QChar c) {
    return c == u'.' || c == u'!' || c == u'?';
}

// After each sentence end (a mark followed by a space or the end of the line), n + 1 commas: the
// engine hears one comma and n short pauses. A mark inside "10.4" or "4.2.2" ends no sentence,
// so the number is read whole.
void pauseAfterSentences(QString& line, int n) {
    if (n <= 0) {
        return;
    }
    QString out;
    out.reserve(line.size() + 16);
    for (qsizetype i = 0; i < line.size(); ++i) {
        out += line[i];
        const bool atEnd = i + 1 == line.size();
        if (isSentenceMark(line[i]) && (atEnd || line[i + 1] == u' ') &&
            !(i + 1 < line.size() && isSentenceMark(line[i + 1]))) {
            // A lone comma after the mark would add no pause of its own; each count adds one.
            out += commas(n + 1);
        }
    }
    line = out;
}

// Each occurrence of `mark` becomes `n` commas and the mark; never a comma between two digits,
// so "10,000" and German "10,4" are read whole.
void pauseBefore(QString& line, QChar mark, int n) {
    if (n <= 0 || !line.contains(mark)) {
        return;
    }
    QString out;
    out.reserve(line.size() + 16);
    for (qsizetype i = 0; i < line.size(); ++i) {
        const bool inNumber = mark == u',' && i > 0 && i + 1 < line.size() &&
                              line[i - 1].isDigit() && line[i + 1].isDigit();
        if (line[i] == mark && !inNumber) {
            out += commas(n);
        }
        out += line[i];
    }
    line = out;
}

// After each whole number ("10.4", "10,000", "4.2.2") and the marks that end it, n commas.
void pauseAfterNumbers(QString& line, int n) {
    if (n <= 0) {
        return;
    }
    QString out;
    out.reserve(line.size() + 16);
    for (qsizetype i = 0; i < line.size();) {
        if (!line[i].isDigit()) {
            out += line[i++];
            continue;
        }
        qsizetype end = i;
        while (end < line.size() &&
               (line[end].isDigit() || ((line[end] == u'.' || line[end] == u',') &&
                                        end + 1 < line.size() && line[end + 1].isDigit()))) {
            ++end;
        }
        while (end < line.size() && QStringView(u".,;:!?").contains(line[end])) {
            ++end;
        }
        out += QStringView(line).mid(i, end - i);
        out += commas(n);
        i = end;
    }
    line = out;
}

}  // namespace

PauseCounts PauseCounts::Read(const SettingsStore& store) {
    // Each count repeats a comma that many times per mark: the store gives 0 to 3 only, a count
    // out of that range in a hand-edited file reading as the default.
    return PauseCounts{store.read(keys::kPeriod), store.read(keys::kComma),
                       store.read(keys::kSpace), store.read(keys::kNumber)};
}

PieceLimits PieceLimits::ForRate(int rate) {
    constexpr int kLines = 1300;
    constexpr int kKiloChars = 500;
    if (rate >= 0) {
        return {kLines, kKiloChars};
    }
    return {kLines + 125 * rate, kKiloChars + 45 * rate};
}

QString CleanTextLine(const QString& line) {
    QString out = line;
    const qsizetype n = out.size();
    const auto letterAt = [&line, n](qsizetype i) {
        return i >= 0 && i < n && (line[i].isLetter() || line[i].isMark());
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = line[i];
        const char16_t c = ch.unicode();
        if (ch.isLetter() || ch.isMark()) {
            continue;  // letters of every alphabet, with their accents
        }
        if ((c == u'\'' || c == 0x2019) && letterAt(i - 1) && letterAt(i + 1)) {
            out[i] = u'\'';  // an elision or contraction: "l'anglais", "don't"
            continue;
        }
        const bool signOfNumber =
            i + 1 < n && line[i + 1].isDigit() && (i == 0 || !(line[i - 1].isLetterOrNumber()));
        if ((c == u'-' || c == 0x2212) && signOfNumber) {
            out[i] = u'-';  // "-7" is minus seven
            continue;
        }
        if (c == u'-' && letterAt(i - 1) && letterAt(i + 1)) {
            continue;  // a compound: "right-hand"
        }
        if ((c < 0x100 || isWindows1252Extra(c)) && !isSpeakable(c)) {
            out[i] = u' ';
        }
    }
    return out;
}

QString MarkupLine(const QString& input, const PauseCounts& pauses, const SpokenSymbols& symbols) {
    QString line = input;
    line.remove(QStringLiteral("&#xa0;"));
    line = CleanTextLine(symbols.say(JoinDigitGroups(SentenceCaseOfCapitals(line))));
    if (symbols.inAscii()) {
        line = AsciiForSpeech(line);
    }
    pauseBefore(line, u',', pauses.comma);
    pauseAfterSentences(line, pauses.period);
    if (!line.isEmpty() && !line.endsWith(u' ')) {
        line += u' ';
    }
    pauseBefore(line, u' ', pauses.space);
    pauseAfterNumbers(line, pauses.number);
    return line;
}

QString NextSpokenLine(QIODevice& text, const PauseCounts& pauses, const SpokenSymbols& symbols) {
    QByteArray raw = text.readLine();
    if (raw.endsWith('\n')) {
        raw.chop(1);
    }
    if (raw.endsWith('\r')) {
        raw.chop(1);
    }
    return MarkupLine(QString::fromUtf8(raw), pauses, symbols);
}

QString PieceFileName(const QString& textPath, int piece, const QString& extension) {
    return StripExtension(textPath) + QStringLiteral("%1.").arg(piece, 3, 10, QChar(u'0')) +
           extension;
}

int CutIntoPieces(Host& host, const PauseCounts& pauses, int rate, const QString& textPath,
                  const SpokenSymbols& symbols, QString* failure) {
    Procedure proc(host, ReportLocation::CutIntoPieces);
    proc.skipLine();  // the pause counts come with the run's choices
    const PieceLimits limits = PieceLimits::ForRate(rate);
    const qint64 charLimit = static_cast<qint64>(limits.kiloChars) * 1024;

    QFile input(textPath);
    proc.step([&] {
        if (!input.open(QIODevice::ReadOnly)) {
            throw AppError::fromErrno(ENOENT, textPath);
        }
    });
    int piece = 1;
    int lines = 1;
    qint64 chars = 0;
    QFile output;
    auto closePiece = [&] {
        output.close();  // flushes: a full disk shows here
        if (output.error() != QFileDevice::NoError) {
            throw AppError::cannotWrite(output.fileName(), output.errorString());
        }
    };
    auto openPiece = [&] {
        closePiece();
        output.setFileName(PieceFileName(textPath, piece));
        if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            throw AppError::cannotWrite(output.fileName(), output.errorString());
        }
    };
    proc.step(openPiece);

    proc.step([&] {
        while (input.isOpen() && !input.atEnd()) {
            const QString line = NextSpokenLine(input, pauses, symbols);
            const QByteArray bytes = line.toUtf8();
            if (output.write(bytes) != bytes.size()) {
                throw AppError::cannotWrite(output.fileName(), output.errorString());
            }
            chars += line.size();
            ++lines;
            if (!(lines < limits.lines && chars < charLimit)) {
                ++piece;
                openPiece();
                lines = 1;
                chars = 0;
            }
            host.pumpEvents();
        }
    });
    proc.step([&] {
        input.close();
        closePiece();
    });
    proc.step([&] { DeleteFileQuietly(textPath); });
    if (failure != nullptr) {
        *failure = proc.lastFailure().words;
    }
    return piece;
}

}  // namespace pv
