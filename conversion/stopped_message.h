#pragma once

#include <QString>
#include <QStringList>

#include "conversion/run_outcome.h"

namespace pv {

// The documents a stopped run did not turn into an MP3 file: in one-MP3-per-document mode those
// from `stoppedAt` (1-based, the document under way when Stop was pressed) on, but for a result
// made meanwhile, and those that failed; joined, every document, since the one result was not
// made.
QStringList UnfinishedDocuments(const QStringList& documents, int stoppedAt, bool joined,
                                const RunOutcome& outcome);

// What Stop says once the run has unwound: the MP3 files made (they are kept) and the documents
// not converted.
QString StoppedMessage(const RunOutcome& outcome, const QStringList& unfinished);

}  // namespace pv
