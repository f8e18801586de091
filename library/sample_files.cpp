/*
 * Lists the files of the Samples folder beside the program, joined with "|", and stores the list
 * scrambled in the settings. Loading reads a recorded list back, adds the paths that still exist,
 * and offers to open the folder. LoadSamplesAndCheck then runs the whole-list readability check,
 * with an optional stop request.
 */
#include "library/sample_files.h"

#include <QStringList>

#include "core/file_probe.h"
#include "core/procedure.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "library/document_list.h"
#include "library/folder_scan.h"
#include "library/readability_check.h"
#include "library/scrambler.h"

namespace pv {

QString SampleFolder(const QString& programFolder) {
    return programFolder + QStringLiteral("/Samples");
}

QString SampleListText(const QString& programFolder) {
    QStringList paths;
    // The names come back without their folder, so each is prefixed with the sample folder's path.
    for (const QString& name :
         ListFilesInFolder(SampleFolder(programFolder), QStringLiteral("*.*"))) {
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

void LoadSampleFiles(DocumentList& documents, Host& host, const SettingsStore& store,
                     const QString& programFolder) {
    // Reads the record under kSnapshotWhenLoading. Empty pieces of the split, as from an empty
    // record, are skipped, and a path already in the list is not added twice.
    const QString recorded = UnscrambleText(store.read(keys::kSnapshotWhenLoading));
    for (const QString& path : recorded.split(u'|')) {
        if (!path.isEmpty() && PathExists(path) && !documents.contains(path)) {
            documents.add(path);
        }
    }
    if (host.askYesNo(OpenSampleFolderQuestion())) {
        host.openUrl(SampleFolder(programFolder) + u'/');
    }
}

void LoadSamplesAndCheck(DocumentList& documents, Host& host, const SettingsStore& store,
                         const QString& programFolder, RunState& state, ReadabilityCheck& check,
                         const StopRequest* stop) {
    Procedure proc(host, ReportLocation::LoadSamples);
    proc.step([&] { LoadSampleFiles(documents, host, store, programFolder); });
    WaitProgress wait;
    wait.stop = stop;
    // The stop goes into the wait, so checkAll throws RunStopped once it is requested.
    proc.step([&] { check.checkAll(documents, host, state, wait); });
}

}  // namespace pv
