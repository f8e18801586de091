/*
 * Lists folders and files for adding documents. AddSubfolders grows a folder list level by level
 * through scanLevel, using file identities so that each linked folder is followed once.
 * ListFilesInFolder gives the openable matching files of one folder. Names whose raw bytes are not
 * UTF-8 are never walked; NonUtf8EntriesIn picks out the DjVu-looking ones and the subfolders
 * among them, with EscapedName making their bytes printable, so they can be named instead.
 */
#include "library/folder_scan.h"

#include <QDir>
#include <QStringDecoder>
#include <cerrno>
#include <set>

#include "core/directory_listing.h"
#include "core/file_probe.h"
#include "core/procedure.h"

namespace pv {

namespace {

// Scans every folder of one level and appends the folders found below them. With recurse, the next
// level is scanned before this level's finds are appended, so folders ends up in level order.
void scanLevel(QStringList& folders, bool recurse, Host& host, std::set<FileIdentity>& seen) {
    Procedure proc(host, ReportLocation::ScanSubfolders);
    QStringList found;
    // Iterated as a copy because folders loses entries inside the loop.
    const QStringList level = folders;
    for (const QString& folder : level) {
        if (!IsFolder(folder)) {
            continue;  // not walked, but it stays
        }
        host.pumpEvents();
        QList<QByteArray> names;
        int error = 0;
        if (!ListSubfolderNames(folder.toUtf8(), &names, &error)) {
            // These errors drop the folder from the list; any other listing error keeps it,
            // unwalked.
            if (error == EACCES || error == EPERM || error == ENOENT || error == ENOTDIR) {
                folders.removeOne(folder);
            }
            continue;
        }
        for (const QByteArray& raw : names) {
            host.pumpEvents();
            // A non-UTF-8 subfolder is not walked here; NonUtf8EntriesIn is what names it.
            if (raw == "." || raw == ".." || !IsUtf8Name(raw)) {
                continue;
            }
            const QString sub = folder + QString::fromUtf8(raw) + u'/';
            FileIdentity id;
            // seen starts with the top folders' identities, so a second path to a folder already
            // taken is skipped.
            if (!IdentityOf(sub, &id) || !seen.insert(id).second) {
                continue;  // a link back to a folder already taken
            }
            found.append(sub);
        }
    }
    if (!found.isEmpty() && recurse) {
        // Run as a step of proc, the recursive call treats found as the next level: it removes
        // from it the folders it cannot list and appends the deeper ones to it.
        proc.step([&] { scanLevel(found, true, host, seen); });
    }
    for (const QString& sub : found) {
        // Only entries that still are folders are appended, which also leaves out those the deeper
        // scan removed.
        if (IsFolder(sub)) {
            host.pumpEvents();
            folders.append(sub);
        }
    }
}

}  // namespace

QStringList ListFilesInFolder(const QString& folder, const QString& pattern) {
    const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
    // "*.*" matches every name, as it always has on the desktop this came from.
    const QString glob = pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern;
    const QDir dir(base);
    const QStringList names =
        dir.entryList(QStringList{glob}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    QStringList kept;
    for (const QString& name : names) {
        if (IsOpenableFile(base + name)) {
            kept.append(name);
        }
    }
    return kept;
}

void AddSubfolders(QStringList& folders, bool recurse, Host& host) {
    // The top folders' own identities are recorded first, so a link back to one of them is not
    // walked again.
    std::set<FileIdentity> seen;
    for (const QString& folder : folders) {
        FileIdentity id;
        if (IdentityOf(folder, &id)) {
            seen.insert(id);
        }
    }
    scanLevel(folders, recurse, host, seen);
}

bool IsUtf8Name(const QByteArray& rawName) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString name = utf8(rawName);
    return !utf8.hasError();
}

QString EscapedName(const QByteArray& rawName) {
    QString text;
    for (qsizetype i = 0; i < rawName.size();) {
        // The longest run from here that is valid UTF-8 on its own.
        qsizetype end = rawName.size();
        // Shrinks the run from its far end until it decodes on its own.
        while (end > i && !IsUtf8Name(rawName.mid(i, end - i))) {
            --end;
        }
        // E.g. the bytes 'a', 0xFF, 'b' give "a", then "\xff" for the lone byte, then "b":
        // "a\xffb".
        if (end > i) {
            text += QString::fromUtf8(rawName.mid(i, end - i));
            i = end;
        } else {
            text += QStringLiteral("\\x%1").arg(static_cast<unsigned char>(rawName[i]), 2, 16,
                                                QChar(u'0'));
            ++i;
        }
    }
    return text;
}

bool IsDjvuName(const QString& name) {
    return name.endsWith(QStringLiteral(".djvu"), Qt::CaseInsensitive) ||
           name.endsWith(QStringLiteral(".djv"), Qt::CaseInsensitive);
}

QStringList NonUtf8EntriesIn(const QString& folder) {
    const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
    QList<QByteArray> odd;
    for (const QByteArray& raw : ListAllNames(base.toUtf8())) {
        if (!IsUtf8Name(raw)) {
            odd.append(raw);
        }
    }
    if (odd.isEmpty()) {
        return {};  // the usual case: the folder is listed once
    }
    QList<QByteArray> subfolders;
    int error = 0;
    ListSubfolderNames(base.toUtf8(), &subfolders, &error);
    QStringList found;
    for (const QByteArray& raw : odd) {
        const QString escaped = EscapedName(raw);
        // The DjVu test is made on the escaped name, so a bad byte before ".djvu" still counts as
        // a document's name.
        if (IsDjvuName(escaped) || subfolders.contains(raw)) {
            found.append(base + escaped);
        }
    }
    return found;
}

}  // namespace pv
