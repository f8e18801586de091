/*
 * Works out which documents a stopped run left without an MP3 file and builds the text shown once
 * it has unwound. UnfinishedDocuments matches results to documents by base name and failures by a
 * "document (" prefix in the notProduced lines; StoppedMessage then lists the kept MP3 files and
 * that list.
 */
#include "conversion/stopped_message.h"

#include <QFileInfo>
#include <algorithm>

namespace pv {

namespace {

QString baseName(const QString& path) {
    return QFileInfo(path).completeBaseName();
}

}  // namespace

QStringList UnfinishedDocuments(const QStringList& documents, int stoppedAt, bool joined,
                                const RunOutcome& outcome) {
    // Joined mode makes one result from all documents, so every document counts as unfinished.
    if (joined) {
        return documents;
    }
    QStringList made;
    // Finished and skipped results are both compared by base name only, folder and extension left
    // out.
    for (const QString& result : outcome.produced + outcome.alreadyDone) {
        made.append(baseName(result));
    }
    QStringList unfinished;
    for (int i = 0; i < documents.size(); ++i) {
        const QString& document = documents[i];
        const bool failed = std::any_of(
            outcome.notProduced.begin(), outcome.notProduced.end(),
            [&](const QString& line) { return line.startsWith(document + QStringLiteral(" (")); });
        // The document under way may have finished just before the stop took hold.
        const bool reached = i + 1 >= std::max(1, stoppedAt);
        // For example, stoppedAt 3 makes the third document on count as reached; stoppedAt 0
        // becomes 1, so every document is reached. A reached document still counts as made when a
        // result shares its base name.
        if (failed || (reached && !made.contains(baseName(document)))) {
            unfinished.append(document);
        }
    }
    return unfinished;
}

QString StoppedMessage(const RunOutcome& outcome, const QStringList& unfinished) {
    // Sections are parted by one blank line, with CRLF line breaks throughout.
    const QString gap = QStringLiteral("\r\n\r\n");
    QString text = QStringLiteral("Stopped.");
    if (outcome.produced.isEmpty()) {
        text += gap + QStringLiteral("No MP3 file was made.");
    } else {
        text += gap + QStringLiteral("MP3 files made (kept):\r\n") +
                outcome.produced.join(QStringLiteral("\r\n"));
    }
    if (!unfinished.isEmpty()) {
        text +=
            gap + QStringLiteral("Not converted:\r\n") + unfinished.join(QStringLiteral("\r\n"));
    }
    return text;
}

}  // namespace pv
