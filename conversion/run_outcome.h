#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace pv {

// What a run left behind: the MP3 files it wrote, and each document (or result) that produced
// none, with the reason.
struct RunOutcome {
    bool ran = false;      // false when the run refused to start
    bool stopped = false;  // a stop was requested and the run unwound
    QStringList produced;
    QStringList notProduced;
    QSet<QString> passing;    // of those, the ones whose failure may pass when tried again
    QStringList incomplete;   // produced, but pages of the document were missing
    QStringList renamed;      // "document -> result" where the name was taken by another
    QStringList alreadyDone;  // results an earlier run finished the same way, left as they were
    // Documents whose result an earlier run made the same way from part of them: left as it is.
    QStringList incompleteKept;
    QHash<QString, int> chapters;  // of each result produced or already done
    // Of a result whose outline had entries that got no chapter: why.
    QHash<QString, QString> chaptersLeftOut;
    // Of each result produced: its languages and voices, "German, eSpeak NG German".
    QHash<QString, QString> spokenAs;
    bool complete() const {
        return ran && !stopped && notProduced.isEmpty() && incomplete.isEmpty();
    }
};

// "Done." and, after it, the MP3 files made with their languages, voices and chapter counts
// ("book.mp3 — German, eSpeak NG German, 12 chapters"), those left as they were,
// those renamed or incomplete, and the documents that produced none, each with its reason.
QString DoneMessage(const RunOutcome& outcome);

// The one line a desktop notification gives of how a run ended: "Done: 3 MP3 files made.",
// "Stopped: 1 MP3 file made, 2 documents not converted."
QString RunEndedNote(const RunOutcome& outcome);

}  // namespace pv
