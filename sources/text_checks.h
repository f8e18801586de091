#pragma once

#include <QString>

namespace pv {

class MainFormModel;

// Where the preview and the checks put a document's text: <temp>/<base name>.txt.
QString CheckTextFile(const QString& tempFolder, const QString& document);

// A click in the list: shows the selected document's extracted text in the preview box.
void ListView1_Click(MainFormModel& m);

// Reports a document whose extracted text is shorter than 10 bytes. The list is not changed and
// the text file is always deleted.
void CheckDjVuTextSizeAndMsgBox(MainFormModel& m, const QString& document);
// The same check for every entry, in list order, one message per unreadable document.
void CheckEntireListViewForReadableDjVusAndMsgBoxIfNotReadable(MainFormModel& m);

// "Why is this 'Preview' here?"
void PushButton12_Click(MainFormModel& m);

QString UnreadableMessage(const QString& document);
QString PreviewExplanation();

}  // namespace pv
