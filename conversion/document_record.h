#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "conversion/run_outcome.h"

namespace pv {

// What became of one document of a run, for a machine to read: one JSON object a line.
struct DocumentRecord {
    QString source;
    QString result;  // "" when none was made or kept
    // "made", "skipped" (done before), "incomplete" (made before from part of it) or "failed"
    QString state;
    QString reason;   // why it failed, or what of it could not be read
    QString failure;  // "permanent" or "transient" (may pass when tried again); "" for none
    QString voice;    // its language and voice, as the final message says them
    double audioSeconds = 0;
    int chapters = 0;
    int pages = 0;       // of the document, in the page range; 0 when not known
    int pagesRead = 0;   // of those, the ones that could be read
    double seconds = 0;  // time taken
    QDateTime started;   // UTC
    QDateTime ended;
    QString host;   // of the machine that converted it
    QString shard;  // "K/N", "" for none
};

// How long each of the outcome's lists was before a document: what it added is its record.
struct OutcomeSizes {
    qsizetype produced = 0, notProduced = 0, incomplete = 0, alreadyDone = 0, incompleteKept = 0;
    static OutcomeSizes Of(const RunOutcome& outcome);
};

// What the run knows of one document besides its outcome.
struct RecordFacts {
    double audioSeconds = 0;
    double seconds = 0;  // taken, by a clock that never steps
    int pages = 0;
    int pagesRead = 0;
    QDateTime started;
    QDateTime ended;
};

// The record of `source` from what the outcome gained since `before`.
DocumentRecord RecordOf(const QString& source, const RunOutcome& outcome,
                        const OutcomeSizes& before, const RecordFacts& facts);

// The record as one line of compact JSON, ending in a new line.
QByteArray RecordLine(const DocumentRecord& record);

}  // namespace pv
