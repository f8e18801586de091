#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace pv {

class MainFormModel;

inline constexpr char kAddFilesTitle[] = "Add File(s) - Use Ctrl & Shift to select multiple files";
inline constexpr char kAddFilesFilter[] = "DjVu Files (*.djvu)";

// "Add DjVu File(s)": the chosen files in the dialog's order, then the whole-list check.
void PushButton1_Click(MainFormModel& m);
// "Add All DjVu File(s) In Folder": an extension, a folder, every matching file below it, then
// the whole-list check (also after a cancel).
void PushButton4_Click(MainFormModel& m);
// Files and folders dropped on the list: a folder adds its files of every type, a file is added
// as given, anything that is not a local file adds nothing. No check follows.
void AddDroppedUrls(MainFormModel& m, const QList<QUrl>& urls);
// True when a drag carries at least one local file (others are refused).
bool CarriesLocalFiles(const QList<QUrl>& urls);

// Appends every openable file matching `pattern` in `folder` and below it.
void AddFilesBelow(MainFormModel& m, const QString& folder, const QString& pattern);

QString ExtensionPrompt();

}  // namespace pv
