/*
 * Extracts a document's text to a temporary file, either to show it in the preview or to judge
 * whether the document is readable. Each path builds the file name with CheckTextFile, deletes any
 * old file, runs the extractor, reads or measures the result, and then deletes the file again. The
 * preview and the whole-list check raise the hourglass while they work, and while it shows a
 * double-click in the list does nothing.
 */
#include "sources/text_checks.h"

#include "frame/contact.h"
#include "frame/file_utils.h"
#include "frame/main_form_model.h"
#include "frame/path_utils.h"
#include "frame/procedure.h"
#include "platform/file_probe.h"
#include "sources/text_extraction.h"

namespace pv {

namespace {
constexpr int kReadableBytes = 10;

// The preview's and the checks' waits show on the bar without a status or a file count.
WaitProgress checkProgress(MainFormModel& m) {
    return {&m.progress, QString(), 0, 0};
}

// A file the preview may read: there, a regular file, and not hidden.
bool isPlainFile(const QString& path) {
    return IsOpenableFile(path) && !IsHiddenName(FileNamePart(path));
}
}  // namespace

QString CheckTextFile(const QString& tempFolder, const QString& document) {
    // Only the base name is kept, so two documents with the same name in different folders use the
    // same text file, one after the other.
    return tempFolder + u'/' + FileNamePart(StripExtension(document)) + QStringLiteral(".txt");
}

QString UnreadableMessage(const QString& document) {
    return document + QStringLiteral(
                          " cannot be read.\r\n\r\nOpen with DjVu viewer to see if file is invalid "
                          "or password protected or text is protected. Also, you can try to "
                          "download and install WinDjView or similar software which will add the "
                          "correct drivers.");
}

QString PreviewExplanation() {
    return QStringLiteral(
               "This program will:\r\r-extract text from a DjVu.\r\rThis program will not\r\r"
               "-extract text within an image within a DjVu.\r\n\r\nIf nothing is being shown in "
               "this preview window then nothing can be extracted from the DjVu.\r\n\r\nEmail ") +
           QString::fromLatin1(kSupportEmail) + QStringLiteral(" if you have any questions.");
}

void ListView1_Click(MainFormModel& m) {
    Procedure proc(m.host, FormLocation("Form1", "ListView1_Click"));
    // An empty list clears the preview. A selection that is empty, hidden or not a regular file
    // returns at once and leaves the preview as it was.
    if (m.documents.count() == 0) {
        proc.step([&] { m.preview.setText(QString()); });
        return;
    }
    const QString document = m.documents.selectedText();
    if (document.isEmpty() || !isPlainFile(document)) {
        return;
    }
    proc.step([&] { m.form.setHourglass(true); });
    const QString text = CheckTextFile(m.paths.tempFolder, document);
    proc.step([&] {
        DeleteFileQuietly(text);  // only this extraction's text may be shown
        ExtractText(m.host, document, text, checkProgress(m));
    });
    proc.step([&] {
        // If the extractor wrote nothing, the preview keeps its previous text.
        if (PathExists(text)) {
            m.preview.setText(ReadTextFile(text));
        }
    });
    proc.step([&] { DeleteFileQuietly(text); });
    proc.step([&] { m.form.setHourglass(false); });
}

void CheckDjVuTextSizeAndMsgBox(MainFormModel& m, const QString& document) {
    Procedure proc(m.host, FormLocation("Check", "CheckDjVuTextSizeAndMsgBox"));
    const QString text = CheckTextFile(m.paths.tempFolder, document);
    proc.step([&] {
        DeleteFileQuietly(text);
        ExtractText(m.host, document, text, checkProgress(m));
    });
    proc.step([&] {
        // The extractor's exit code is not looked at; only the size of the text decides. A
        // document whose text has nine bytes draws the message, and one with ten does not.
        if (FileSize2(text) < kReadableBytes) {
            m.host.message(UnreadableMessage(document));
        }
    });
    proc.step([&] { DeleteFileQuietly(text); });
}

void CheckEntireListViewForReadableDjVusAndMsgBoxIfNotReadable(MainFormModel& m) {
    Procedure proc(
        m.host, FormLocation("Check", "CheckEntireListViewForReadableDjVusAndMsgBoxIfNotReadable"));
    // The hourglass stays up across every check, which keeps double-click removal off while the
    // loop runs.
    proc.step([&] { m.form.setHourglass(true); });
    // Positions run from 1. The count is taken once here, and the list's size is read again on
    // each pass.
    const int count = m.documents.count();
    for (int position = 1; position <= count; ++position) {
        if (position > m.documents.count()) {
            break;  // entries removed while a check waited
        }
        proc.step([&] { CheckDjVuTextSizeAndMsgBox(m, m.documents.textAt(position)); });
    }
    proc.step([&] { m.form.setHourglass(false); });
}

void PushButton12_Click(MainFormModel& m) {
    Procedure proc(m.host, FormLocation("Form1", "PushButton12_Click"));
    proc.step([&] { m.host.message(PreviewExplanation()); });
}

}  // namespace pv
