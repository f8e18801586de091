#pragma once

#include <QByteArray>
#include <QString>

#include "conversion/run_outcome.h"

namespace pv {

// What became of one document of a run, for a machine to read: one JSON object a line.
struct DocumentRecord {
    QString source;
    QString result;  // "" when none was made or kept
    QString state;   // "made", "skipped" or "failed"
    QString reason;  // why it failed, or what of it could not be read
    QString voice;   // its language and voice, as the final message says them
    double audioSeconds = 0;
    int chapters = 0;
    double seconds = 0;  // time taken
};

// How long each of the outcome's lists was before a document: what it added is its record.
struct OutcomeSizes {
    qsizetype produced = 0, notProduced = 0, incomplete = 0, alreadyDone = 0;
    static OutcomeSizes Of(const RunOutcome& outcome);
};

// The record of `source` from what the outcome gained since `before`.
DocumentRecord RecordOf(const QString& source, const RunOutcome& outcome,
                        const OutcomeSizes& before, double audioSeconds, double seconds);

// The record as one line of compact JSON, ending in a new line.
QByteArray RecordLine(const DocumentRecord& record);

}  // namespace pv
