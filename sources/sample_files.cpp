/*
 * Records the files in the program's Samples folder in settings as one scrambled string joined
 * with "|", and later adds the recorded paths back to the document list. StoreSampleList writes
 * under the same key that LoadSampleFiles reads. PushButton5_Click loads the samples, offers to
 * open their folder, and then checks every listed document for readable text.
 */
#include "sources/sample_files.h"

#include <QStringList>

#include "frame/main_form_model.h"
#include "frame/procedure.h"
#include "frame/settings_keys.h"
#include "frame/settings_store.h"
#include "platform/file_probe.h"
#include "sources/folder_scan.h"
#include "sources/scrambler.h"
#include "sources/text_checks.h"

namespace pv {

QString SampleFolder(const QString& programFolder) {
    return programFolder + QStringLiteral("/Samples");
}

QString SampleListText(const QString& programFolder) {
    QStringList paths;
    for (const QString& name :
         ListFilesInFolder(SampleFolder(programFolder), QStringLiteral("*.*"))) {
        // ListFilesInFolder returns bare names, so each name is joined back to the folder to give
        // a full path.
        paths.append(SampleFolder(programFolder) + u'/' + name);
    }
    return paths.join(u'|');
}

void StoreSampleList(SettingsStore& store, const QString& programFolder) {
    store.write(keys::kSnapshot, ScrambleText(SampleListText(programFolder)));
}

QString OpenSampleFolderQuestion() {
    return QStringLiteral(
        "Would you like this software to open the folder where these sample files are stored (so "
        "that you can view them before working with them)?");
}

void LoadSampleFiles(MainFormModel& m) {
    const QString recorded = UnscrambleText(m.store.read(keys::kSnapshot, "False"));
    for (const QString& path : recorded.split(u'|')) {
        // Empty pieces, paths that no longer exist and entries already in the list are skipped, so
        // loading twice adds each sample only once.
        if (!path.isEmpty() && PathExists(path) && !m.documents.contains(path)) {
            m.documents.add(path);
        }
    }
    if (m.host.askYesNo(OpenSampleFolderQuestion())) {
        m.host.openUrl(SampleFolder(m.paths.programFolder) + u'/');
    }
}

void PushButton5_Click(MainFormModel& m) {
    Procedure proc(m.host, FormLocation("Form1", "PushButton5_Click"));
    proc.step([&] { LoadSampleFiles(m); });
    proc.step([&] { CheckEntireListViewForReadableDjVusAndMsgBoxIfNotReadable(m); });
}

}  // namespace pv
