#include "conversion/document_record.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace pv {

namespace {

// "result (why)" gives "why".
QString reasonIn(const QString& entry, const QString& subject) {
    return entry.mid(subject.size() + 2).chopped(1);
}

double rounded(double seconds) {
    return std::round(seconds * 1000.0) / 1000.0;
}

}  // namespace

OutcomeSizes OutcomeSizes::Of(const RunOutcome& outcome) {
    return {outcome.produced.size(), outcome.notProduced.size(), outcome.incomplete.size(),
            outcome.alreadyDone.size()};
}

DocumentRecord RecordOf(const QString& source, const RunOutcome& outcome,
                        const OutcomeSizes& before, double audioSeconds, double seconds) {
    DocumentRecord record;
    record.source = source;
    record.seconds = seconds;
    if (outcome.produced.size() > before.produced) {
        record.state = QStringLiteral("made");
        record.result = outcome.produced.last();
        record.voice = outcome.spokenAs.value(record.result);
        record.chapters = outcome.chapters.value(record.result);
        record.audioSeconds = audioSeconds;
        if (outcome.incomplete.size() > before.incomplete) {
            record.reason = reasonIn(outcome.incomplete.last(), record.result);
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
    }
    return record;
}

QByteArray RecordLine(const DocumentRecord& record) {
    const QJsonObject object{
        {QStringLiteral("source"), record.source},
        {QStringLiteral("result"), record.result},
        {QStringLiteral("state"), record.state},
        {QStringLiteral("reason"), record.reason},
        {QStringLiteral("voice"), record.voice},
        {QStringLiteral("audio_seconds"), rounded(record.audioSeconds)},
        {QStringLiteral("chapters"), record.chapters},
        {QStringLiteral("seconds"), rounded(record.seconds)},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

}  // namespace pv
