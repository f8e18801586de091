/*
 * Builds one machine-readable record per document and writes it as a line of JSON. The caller
 * snapshots the outcome's list sizes with OutcomeSizes::Of before a document. It then passes that
 * snapshot to RecordOf, which tells what happened from which lists grew. RecordLine turns the
 * record into a line. The checks run in a fixed order: a kept incomplete result, then a made one,
 * then one done before, and otherwise a failure.
 */
#include "conversion/document_record.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace pv {

namespace {

// "result (why)" gives "why".
QString reasonIn(const QString& entry, const QString& subject) {
    // Skips the subject and the two characters " (" and drops the closing parenthesis. For
    // example, "a.mp3 (3 of 6 pages could not be read)" with subject "a.mp3" gives "3 of 6 pages
    // could not be read".
    return entry.mid(subject.size() + 2).chopped(1);
}

// Rounds to whole milliseconds, so 12.34567 becomes round(12345.67) / 1000, which is 12.346.
double rounded(double seconds) {
    return std::round(seconds * 1000.0) / 1000.0;
}

// "2026-12-13T22:12:36Z"; "" when not known.
QString isoUtc(const QDateTime& time) {
    // An invalid time gives an empty string, so the JSON field is still there but empty.
    return time.isValid() ? time.toUTC().toString(Qt::ISODate) : QString();
}

}  // namespace

// The sizes are listed in the order of OutcomeSizes' fields.
OutcomeSizes OutcomeSizes::Of(const RunOutcome& outcome) {
    return {outcome.produced.size(), outcome.notProduced.size(), outcome.incomplete.size(),
            outcome.alreadyDone.size(), outcome.incompleteKept.size()};
}

DocumentRecord RecordOf(const QString& source, const RunOutcome& outcome,
                        const OutcomeSizes& before, const RecordFacts& facts) {
    DocumentRecord record;
    record.source = source;
    record.started = facts.started;
    record.ended = facts.ended;
    record.seconds = facts.seconds;
    record.pages = facts.pages;
    record.pagesRead = facts.pagesRead;
    const double audioSeconds = facts.audioSeconds;
    // This comes first because a kept result is also listed in outcome.incomplete. Its name and
    // reason are parsed back out of that entry, not taken from produced.
    if (outcome.incompleteKept.size() > before.incompleteKept) {
        // An earlier run's result of part of it: as incomplete as it was then.
        record.state = QStringLiteral("incomplete");
        record.failure = QStringLiteral("permanent");
        const QString entry = outcome.incomplete.last();
        // Takes the text before the last " (". For example, "a (1).mp3 (pages missing)" gives "a
        // (1).mp3".
        record.result = entry.left(entry.lastIndexOf(QStringLiteral(" (")));
        record.reason = reasonIn(entry, record.result);
        record.chapters = outcome.chapters.value(record.result);
    } else if (outcome.produced.size() > before.produced) {
        record.state = QStringLiteral("made");
        record.result = outcome.produced.last();
        record.voice = outcome.spokenAs.value(record.result);
        record.chapters = outcome.chapters.value(record.result);
        // Only a made result reports audio length; every other state leaves it at 0.
        record.audioSeconds = audioSeconds;
        if (outcome.incomplete.size() > before.incomplete) {
            record.reason = reasonIn(outcome.incomplete.last(), record.result);
            record.failure = QStringLiteral("permanent");
        }
    } else if (outcome.alreadyDone.size() > before.alreadyDone) {
        record.state = QStringLiteral("skipped");
        record.result = outcome.alreadyDone.last();
        record.chapters = outcome.chapters.value(record.result);
    } else {
        record.state = QStringLiteral("failed");
        if (outcome.notProduced.size() > before.notProduced) {
            record.reason = reasonIn(outcome.notProduced.last(), source);
        }
        record.failure = outcome.passing.contains(source) ? QStringLiteral("transient")
                                                          : QStringLiteral("permanent");
    }
    return record;
}

// Every key is written, even when its value is empty or 0. QJsonObject keeps its keys sorted, so
// they come out in alphabetical order, not in the order listed here.
QByteArray RecordLine(const DocumentRecord& record) {
    const QJsonObject object{
        {QStringLiteral("source"), record.source},
        {QStringLiteral("result"), record.result},
        {QStringLiteral("state"), record.state},
        {QStringLiteral("reason"), record.reason},
        {QStringLiteral("failure"), record.failure},
        {QStringLiteral("voice"), record.voice},
        {QStringLiteral("audio_seconds"), rounded(record.audioSeconds)},
        {QStringLiteral("chapters"), record.chapters},
        {QStringLiteral("pages_read"), record.pagesRead},
        {QStringLiteral("pages"), record.pages},
        {QStringLiteral("seconds"), rounded(record.seconds)},
        {QStringLiteral("started"), isoUtc(record.started)},
        {QStringLiteral("ended"), isoUtc(record.ended)},
        {QStringLiteral("host"), record.host},
        {QStringLiteral("shard"), record.shard},
    };
    // Compact JSON has no new lines inside it, so appending '\n' gives exactly one record per
    // line.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

}  // namespace pv
