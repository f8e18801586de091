/*
 * Adds documents to a form's list from three sources: a file dialog, a folder scan for one
 * extension, and files dropped on the list. The two button handlers run their steps under a
 * Procedure and end with the whole-list readability check, while a drop adds its files without
 * that check. Folder scans go through AddFilesBelow, which walks every subfolder and skips files
 * whose names start with "~", files that cannot be opened, and hidden files the user may change.
 */
#include "sources/document_adding.h"

#include "frame/main_form_model.h"
#include "frame/path_utils.h"
#include "frame/procedure.h"
#include "frame/settings_keys.h"
#include "frame/settings_store.h"
#include "platform/file_probe.h"
#include "sources/folder_scan.h"
#include "sources/text_checks.h"

namespace pv {

namespace {
// A hidden file the user may change is left out of a scan, as the desktop this came from left
// out hidden archive files; a hidden read-only file is taken.
bool skippedByScan(const QString& path, const QString& name) {
    // A name starting with "~" is skipped whatever its other traits.
    return name.startsWith(u'~') || !IsOpenableFile(path) ||
           (IsHiddenName(name) && IsWritableByUser(path));
}
}  // namespace

QString ExtensionPrompt() {
    return QStringLiteral(
        "Enter file extension to load:\r\r(* for all files, txt for all txt files, doc for all "
        "doc files, etc.)");
}

void AddFilesBelow(MainFormModel& m, const QString& folder, const QString& pattern) {
    // The folder goes into the subfolder walk with a trailing slash, and each folder has its last
    // character chopped before its files are listed.
    QStringList folders{folder.endsWith(u'/') ? folder : folder + u'/'};
    GetSubDirectories2016(folders, true, m.host);
    for (QString f : folders) {
        f.chop(1);
        for (const QString& name : ListFilesInFolder(f, pattern)) {
            const QString path = f + u'/' + name;
            if (!skippedByScan(path, name)) {
                m.documents.add(CollapseSeparators(path));
            }
        }
    }
}

void PushButton1_Click(MainFormModel& m) {
    Procedure proc(m.host, FormLocation("Form1", "PushButton1_Click"));
    QStringList chosen;
    proc.step([&] {
        chosen = m.host.pickFiles(QString::fromLatin1(kAddFilesTitle),
                                  QString::fromLatin1(kAddFilesFilter));
    });
    proc.step([&] {
        for (const QString& path : chosen) {
            // A single chosen file is added exactly as returned; with several, each path has its
            // separators collapsed.
            m.documents.add(chosen.size() == 1 ? path : CollapseSeparators(path));
        }
    });
    proc.step([&] { CheckEntireListViewForReadableDjVusAndMsgBoxIfNotReadable(m); });
}

void PushButton4_Click(MainFormModel& m) {
    Procedure proc(m.host, FormLocation("Form1", "PushButton4_Click"));
    std::optional<QString> answer;
    QString folder;
    proc.step([&] {
        answer = m.host.askText(ExtensionPrompt(), m.store.read(keys::kExtension, "djvu"));
    });
    // A cancel or an empty extension skips the folder choice but still runs the check.
    if (answer && !answer->isEmpty()) {
        proc.step([&] { m.store.write(keys::kExtension, *answer); });
        proc.step([&] {
            folder = m.host.pickFolder(QStringLiteral("Please select folder:"),
                                       m.store.read(keys::kLastFolder, ""));
        });
        if (!folder.isEmpty()) {
            proc.step([&] { m.store.write(keys::kLastFolder, folder); });
            proc.step([&] { m.form.setHourglass(true); });
            // The answer becomes a pattern: djvu gives *.djvu, and * gives *.*.
            proc.step([&] { AddFilesBelow(m, folder, QStringLiteral("*.") + *answer); });
            proc.step([&] { m.form.setHourglass(false); });
        }
    }
    proc.step([&] { CheckEntireListViewForReadableDjVusAndMsgBoxIfNotReadable(m); });
}

bool CarriesLocalFiles(const QList<QUrl>& urls) {
    for (const QUrl& url : urls) {
        // Returns at the first local file found.
        if (url.isLocalFile()) {
            return true;
        }
    }
    return false;
}

void AddDroppedUrls(MainFormModel& m, const QList<QUrl>& urls) {
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) {
            continue;  // a web link is no document
        }
        const QString path = url.toLocalFile();
        if (IsFolder(path)) {
            // A dropped folder is scanned for files of every extension.
            AddFilesBelow(m, path, QStringLiteral("*.*"));
        } else {
            m.documents.add(path);
        }
    }
}

}  // namespace pv
