#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace pv {

class DocumentList;
class Host;
class ReadabilityCheck;
class RunState;
class StopRequest;
class SettingsStore;

inline constexpr char kAddFilesTitle[] = "Add File(s) - Use Ctrl & Shift to select multiple files";
inline constexpr char kAddFilesFilter[] = "DjVu Files (*.djvu)";

// "Add DjVu File(s)": the chosen files in the dialog's order, then the whole-list check.
void AddChosenFiles(DocumentList& documents, Host& host, RunState& state, ReadabilityCheck& check,
                    const StopRequest* stop = nullptr);
// "Add All DjVu File(s) In Folder": an extension, a folder, every matching file below it, then
// the whole-list check (also after a cancel).
void AddFolderFiles(DocumentList& documents, Host& host, SettingsStore& store, RunState& state,
                    ReadabilityCheck& check, const StopRequest* stop = nullptr);
// Files and folders dropped on the list: a folder adds its files of every type, a file is added
// as given, anything that is not a local file adds nothing. A folder's documents remember it.
// No check follows.
void AddDroppedUrls(DocumentList& documents, Host& host, const QList<QUrl>& urls,
                    const QString& workFolder);
// Documents named on the window program's command line ("Open with" in a file manager): added
// as dropped files are, a relative path taken from `workingFolder`.
void AddGivenPaths(DocumentList& documents, Host& host, const QStringList& paths,
                   const QString& workingFolder, const QString& workFolder);
// True when a drag carries at least one local file (others are refused).
bool CarriesLocalFiles(const QList<QUrl>& urls);

// Appends every openable file matching `pattern` in `folder` and below it, each remembering
// that it was found under `folder`, but the page files of an indirect document beside its index
// (found with `workFolder`). `problems`, when given, gets the DjVu documents and folders left out
// for a name that is not UTF-8.
void AddFilesBelow(DocumentList& documents, Host& host, const QString& folder,
                   const QString& pattern, const QString& workFolder = {},
                   QStringList* problems = nullptr);

QString ExtensionPrompt();

}  // namespace pv
