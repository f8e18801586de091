/*
 * Finds a page's footnotes by pairing a line in its lower half that starts like a note with the
 * same marker glued to a word higher up, and strips such glued markers from lines. FindFootnotes
 * lists the non-empty lines that are not dropped, then accepts the first note-like line past their
 * middle whose marker is glued in an earlier kept line. Every later line that starts like a note
 * adds its marker. WithoutMarkers deletes markers with the same glued-marker pattern.
 */
#include "text/footnotes.h"

#include <QRegularExpression>

namespace pv {

namespace {

const QRegularExpression& footnoteStart() {
    // A note begins as a sentence does.
    static const QRegularExpression start(
        QStringLiteral("^\\s*([0-9]{1,2}|[*†‡])\\s*[\\p{Lu}\"'«“(]"),
        QRegularExpression::UseUnicodePropertiesOption);
    return start;
}

QRegularExpression gluedMarker(const QString& marker) {
    // After a word (or a word and a closing mark), and ending it: not "mp3" or "x86".
    return QRegularExpression(
        QStringLiteral("(?<=\\p{L}{3}|\\p{L}{3}[.,;:)»”\"'])%1(?![\\p{L}\\p{N}])")
            .arg(QRegularExpression::escape(marker)),
        QRegularExpression::UseUnicodePropertiesOption);
}

}  // namespace

Footnotes FindFootnotes(const QStringList& lines, const QSet<int>& dropped) {
    Footnotes found;
    QList<int> kept;
    for (int i = 0; i < lines.size(); ++i) {
        if (!dropped.contains(i) && !lines[i].trimmed().isEmpty()) {
            kept.append(i);
        }
    }
    // With 10 kept lines the search starts at index 6; with one kept line or none, the loop does
    // not run.
    for (qsizetype k = kept.size() / 2 + 1; k < kept.size(); ++k) {
        const QRegularExpressionMatch m = footnoteStart().match(lines[kept[k]]);
        if (!m.hasMatch()) {
            continue;
        }
        const QRegularExpression glued = gluedMarker(m.captured(1));
        for (qsizetype above = 0; above < k; ++above) {
            if (glued.match(lines[kept[above]]).hasMatch()) {
                found.firstLine = kept[k];
                found.markers.insert(m.captured(1));
                break;
            }
        }
        if (found.firstLine >= 0) {
            break;
        }
    }
    if (found.firstLine < 0) {
        return found;
    }
    // Later notes of the same page.
    for (int i = found.firstLine + 1; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = footnoteStart().match(lines[i]);
        if (m.hasMatch()) {
            found.markers.insert(m.captured(1));
        }
    }
    return found;
}

QString WithoutMarkers(const QString& line, const QSet<QString>& markers) {
    QString out = line;
    for (const QString& marker : markers) {
        out.remove(gluedMarker(marker));
    }
    return out;
}

}  // namespace pv
