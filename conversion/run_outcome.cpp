/*
 * Builds the two texts shown when a run ends, both from one RunOutcome: a long message that lists
 * the results by kind, and a one-line note for a desktop notification. DoneMessage starts with
 * "Done." and appends one section for each list that is not empty, each after a blank line made of
 * CRLF pairs. Produced results are formatted by withVoices and results already done by
 * withChapters, and both use chapterCount. RunEndedNote counts only the produced results and the
 * documents not converted.
 */
#include "conversion/run_outcome.h"

namespace pv {

namespace {

// Only 0 and 1 get their own wording: 0 gives "no chapters", 1 gives "1 chapter" and 12 gives "12
// chapters".
QString chapterCount(int chapters) {
    return chapters == 0   ? QStringLiteral("no chapters")
           : chapters == 1 ? QStringLiteral("1 chapter")
                           : QStringLiteral("%1 chapters").arg(chapters);
}

// Each result with its chapter count.
QStringList withChapters(const QStringList& results, const QHash<QString, int>& chapters) {
    QStringList lines;
    for (const QString& result : results) {
        // A result with no entry in `chapters` gets QHash's default int, 0, so it reads "(no
        // chapters)".
        lines.append(result + QStringLiteral(" (") + chapterCount(chapters.value(result)) + u')');
    }
    return lines;
}

// Each result with how it was spoken and its chapter count.
QStringList withVoices(const RunOutcome& outcome) {
    QStringList lines;
    for (const QString& result : outcome.produced) {
        const QString spokenAs = outcome.spokenAs.value(result);
        const QString leftOut = outcome.chaptersLeftOut.value(result);
        // An empty voice or left-out reason drops its part: "book.mp3 — 12 chapters" without them,
        // and "book.mp3 — German, eSpeak NG German, 12 chapters (reason)" with both.
        lines.append(result + QStringLiteral(" \u2014 ") +
                     (spokenAs.isEmpty() ? QString() : spokenAs + QStringLiteral(", ")) +
                     chapterCount(outcome.chapters.value(result)) +
                     (leftOut.isEmpty() ? QString() : QStringLiteral(" (") + leftOut + u')'));
    }
    return lines;
}

}  // namespace

// The sections always come in the same order. `stopped` is not read here, so an outcome whose
// lists are all empty gives just "Done.".
QString DoneMessage(const RunOutcome& outcome) {
    QString text = QStringLiteral("Done.");
    if (!outcome.produced.isEmpty()) {
        text += QStringLiteral("\r\n\r\nMP3 files made:\r\n") +
                withVoices(outcome).join(QStringLiteral("\r\n"));
    }
    if (!outcome.alreadyDone.isEmpty()) {
        text += QStringLiteral(
                    "\r\n\r\nThese MP3 files were already made the same way and were left as "
                    "they are:\r\n") +
                withChapters(outcome.alreadyDone, outcome.chapters).join(QStringLiteral("\r\n"));
    }
    if (!outcome.renamed.isEmpty()) {
        text += QStringLiteral(
                    "\r\n\r\nThese MP3 files got a name of their own, since the name was "
                    "taken by another listed document or by a file that is not their own earlier "
                    "result, which was kept:\r\n") +
                outcome.renamed.join(QStringLiteral("\r\n"));
    }
    if (!outcome.incomplete.isEmpty()) {
        text += QStringLiteral("\r\n\r\nThese MP3 files hold only part of their document:\r\n") +
                outcome.incomplete.join(QStringLiteral("\r\n"));
    }
    if (!outcome.notProduced.isEmpty()) {
        text += QStringLiteral("\r\n\r\nThese documents produced no MP3 file:\r\n") +
                outcome.notProduced.join(QStringLiteral("\r\n"));
    }
    return text;
}

QString RunEndedNote(const RunOutcome& outcome) {
    // The singular is used only for exactly 1, so 0 reads "0 MP3 files made".
    const auto count = [](qsizetype n, const char* one, const char* many) {
        return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
    };
    // The produced count is always given, even when it is zero. The not-converted part is added
    // only when there are such documents: a stopped run with 1 result and 2 failures reads
    // "Stopped: 1 MP3 file made, 2 documents not converted.".
    QString note = outcome.stopped ? QStringLiteral("Stopped: ") : QStringLiteral("Done: ");
    note += count(outcome.produced.size(), "MP3 file made", "MP3 files made");
    if (!outcome.notProduced.isEmpty()) {
        note += QStringLiteral(", ") + count(outcome.notProduced.size(), "document not converted",
                                             "documents not converted");
    }
    return note + u'.';
}

}  // namespace pv
