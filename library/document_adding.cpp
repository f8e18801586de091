#include "library/document_adding.h"

#include "core/file_probe.h"
#include "core/path_utils.h"
#include "core/procedure.h"
#include "core/run_state.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "library/document_list.h"
#include "library/folder_scan.h"
#include "library/library_selection.h"
#include "library/readability_check.h"

namespace pv {

namespace {
// A hidden file the user may change is left out of a scan, as the desktop this came from left
// out hidden archive files; a hidden read-only file is taken. (A leading "~" marks a temporary
// file only on that desktop: here it is a name like any other.)
bool skippedByScan(const QString& path, const QString& name) {
    return !IsOpenableFile(path) || (IsHiddenName(name) && IsWritableByUser(path));
}
// The checks' waits, ended once `stop` (if any) is requested.
WaitProgress stopping(const StopRequest* stop) {
    WaitProgress wait;
    wait.stop = stop;
    return wait;
}
// Says what was not added, and why, in one message.
void tellNotAdded(Host& host, const QStringList& problems) {
    if (!problems.isEmpty()) {
        host.message(QStringLiteral("These were not added:\r\n") +
                     problems.join(QStringLiteral("\r\n")));
    }
}

}  // namespace

QString ExtensionPrompt() {
    return QStringLiteral(
        "Enter file extension to load:\r\r(* for all files, txt for all txt files, doc for all "
        "doc files, etc.)");
}

void AddFilesBelow(DocumentList& documents, Host& host, const QString& folder,
                   const QString& pattern, const QString& workFolder, QStringList* problems) {
    QStringList folders{folder.endsWith(u'/') ? folder : folder + u'/'};
    const QString root = CollapseSeparators(folder);
    AddSubfolders(folders, true, host);
    for (QString f : folders) {
        if (problems != nullptr) {
            for (const QString& name : NonUtf8EntriesIn(f)) {
                problems->append(name + QStringLiteral(" (") + kNotUtf8Reason + u')');
            }
        }
        f.chop(1);
        QStringList found;
        for (const QString& name : ListFilesInFolder(f, pattern)) {
            if (!skippedByScan(f + u'/' + name, name)) {
                found.append(f + u'/' + name);
            }
        }
        // A page file of an indirect document is part of it: with its index beside it, it goes.
        QStringList unlisted;  // page files whose index the pattern left out
        for (const QString& path : LeaveOutIndirectPages(found, host, workFolder, unlisted)) {
            documents.add(CollapseSeparators(path), root);
        }
        if (problems != nullptr) {
            *problems += unlisted;
        }
    }
}

void AddChosenFiles(DocumentList& documents, Host& host, RunState& state, ReadabilityCheck& check,
                    const StopRequest* stop) {
    Procedure proc(host, ReportLocation::AddFiles);
    QStringList chosen;
    proc.step([&] {
        chosen = host.pickFiles(QString::fromLatin1(kAddFilesTitle),
                                QString::fromLatin1(kAddFilesFilter));
    });
    proc.step([&] {
        QStringList problems;
        const QStringList kept = LeaveOutIndirectPages(chosen, host, check.workFolder(), problems);
        for (const QString& path : kept) {
            documents.add(chosen.size() == 1 ? path : CollapseSeparators(path));
        }
        tellNotAdded(host, problems);
    });
    proc.step([&] { check.checkAll(documents, host, state, stopping(stop)); });
}

void AddFolderFiles(DocumentList& documents, Host& host, SettingsStore& store, RunState& state,
                    ReadabilityCheck& check, const StopRequest* stop) {
    Procedure proc(host, ReportLocation::AddFolder);
    std::optional<QString> answer;
    QString folder;
    proc.step([&] { answer = host.askText(ExtensionPrompt(), store.read(keys::kExtension)); });
    if (answer && !answer->isEmpty()) {
        proc.step([&] { store.write(keys::kExtension, *answer); });
        proc.step([&] {
            folder = host.pickFolder(QStringLiteral("Please select folder:"),
                                     store.read(keys::kLastFolder));
        });
        if (!folder.isEmpty()) {
            proc.step([&] { store.write(keys::kLastFolder, folder); });
            proc.step([&] { state.setBusy(true); });
            proc.step([&] {
                QStringList problems;
                AddFilesBelow(documents, host, folder, QStringLiteral("*.") + *answer,
                              check.workFolder(), &problems);
                tellNotAdded(host, problems);
            });
            proc.step([&] { state.setBusy(false); });
        }
    }
    proc.step([&] { check.checkAll(documents, host, state, stopping(stop)); });
}

bool CarriesLocalFiles(const QList<QUrl>& urls) {
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) {
            return true;
        }
    }
    return false;
}

void AddGivenPaths(DocumentList& documents, Host& host, const QStringList& paths,
                   const QString& workingFolder, const QString& workFolder) {
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls.append(QUrl::fromUserInput(path, workingFolder, QUrl::AssumeLocalFile));
    }
    AddDroppedUrls(documents, host, urls, workFolder);
}

void AddDroppedUrls(DocumentList& documents, Host& host, const QList<QUrl>& urls,
                    const QString& workFolder) {
    QStringList files;
    for (const QUrl& url : urls) {
        if (url.isLocalFile() && !IsFolder(url.toLocalFile())) {
            files.append(url.toLocalFile());
        }
    }
    // A page file of an indirect document is part of it, never a book of its own.
    QStringList problems;
    const QStringList kept = LeaveOutIndirectPages(files, host, workFolder, problems);
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) {
            continue;  // a web link is no document
        }
        const QString path = url.toLocalFile();
        if (IsFolder(path)) {
            // A folder gives its DjVu documents only: no notes, no audio, no page files of an
            // indirect document.
            QStringList notUtf8;
            for (const QString& document : DjvuDocumentsBelow(path, host, workFolder, &notUtf8)) {
                if (!skippedByScan(document, FileNamePart(document))) {
                    documents.add(CollapseSeparators(document), path);
                }
            }
            for (const QString& name : notUtf8) {
                problems.append(name + QStringLiteral(" (") + kNotUtf8Reason + u')');
            }
        } else if (kept.contains(path)) {
            documents.add(path);
        }
    }
    tellNotAdded(host, problems);
}

}  // namespace pv
