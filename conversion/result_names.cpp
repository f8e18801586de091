/*
 * Chooses result paths that are unique within a run and never overwrite another file. ResultNames
 * keeps the absolute paths it has handed out. claim scans "name", "name (2)" and onward, skipping
 * handed-out and occupied names. It prefers a slot holding this result's own earlier file over the
 * first free one. nextFree gives the following unoccupied number when a claimed name has been
 * taken meanwhile.
 */
#include "conversion/result_names.h"

#include <QDir>
#include <QFileInfo>

#include "core/file_probe.h"

namespace pv {

namespace {

// Absolute, not canonical: different relative spellings of one path compare equal, but links are
// not resolved.
QString comparable(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

// The highest N of the names "name (N).ext" in the folder of `wanted` (1 for `wanted` itself),
// so that an earlier result is found past a number that was removed since.
int highestNumberInUse(const QString& wanted) {
    const QFileInfo info(wanted);
    const QString name = info.fileName();
    // Split from NumberedName's own output, so matching follows exactly how numbers are inserted.
    // "book (0).mp3" gives before "book (" and after ").mp3".
    const QString numbered = QFileInfo(NumberedName(wanted, 0)).fileName();  // "book (0).mp3"
    const qsizetype open = numbered.lastIndexOf(QStringLiteral(" (0)")) + 2;
    const QString before = numbered.left(open);
    const QString after = numbered.mid(open + 1);
    int highest = 0;
    const QStringList names =
        QDir(info.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : names) {
        if (entry == name) {
            highest = std::max(highest, 1);
        } else if (entry.size() > before.size() + after.size() && entry.startsWith(before) &&
                   entry.endsWith(after)) {
            bool number = false;
            const int n = entry.mid(before.size(), entry.size() - before.size() - after.size())
                              .toInt(&number);
            // Only numbers above 1 count, so "book (1).mp3" or "book (x).mp3" is ignored.
            highest = number && n > 1 ? std::max(highest, n) : highest;
        }
    }
    return highest;
}

}  // namespace

QString NumberedName(const QString& path, int number) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype cut = dot > slash + 1 ? dot : path.size();
    return path.left(cut) + QStringLiteral(" (%1)").arg(number) + path.mid(cut);
}

ResultTarget ResultNames::claim(const QString& wanted, const IsOwn& isOwn) {
    const int highest = highestNumberInUse(wanted);
    // `next` captures this, so the ResultNames must outlive any use of the target's next.
    ResultTarget target{wanted, QString(), false, [this, wanted] { return nextFree(wanted); }};
    // The scan goes past free names up to `highest`, so an own file beyond gaps is still found.
    // Example: the wanted name is free and the own file sits at (3), with highest 3. path is first
    // set to the wanted name, then (3) passes isOwn and replaces it.
    for (int number = 1;; ++number) {
        const QString path = number == 1 ? wanted : NumberedName(wanted, number);
        if (taken_.contains(comparable(path))) {
            continue;
        }
        if (NameIsTaken(path)) {
            if (isOwn(path)) {
                target.path = path;
                target.replaces = true;
                break;
            }
            continue;
        }
        if (target.path.isEmpty()) {
            target.path = path;  // free; an own result further on is still preferred
        }
        // Stops at the first free name above the highest number in use.
        if (number > highest) {
            break;
        }
    }
    // Recorded even when replacing, so a second result of this run with the same wanted name gets
    // another number.
    taken_.insert(comparable(target.path));
    return target;
}

QString ResultNames::nextFree(const QString& wanted) {
    // Starts at 2 because number 1 is the bare name; the owner test plays no part here.
    for (int number = 2;; ++number) {
        const QString path = NumberedName(wanted, number);
        if (!taken_.contains(comparable(path)) && !NameIsTaken(path)) {
            taken_.insert(comparable(path));
            return path;
        }
    }
}

}  // namespace pv
