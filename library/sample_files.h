#pragma once

#include <QString>

namespace pv {

class RunState;
class StopRequest;

class DocumentList;
class Host;
class ReadabilityCheck;
class SettingsStore;

// The "Samples" folder beside the program.
QString SampleFolder(const QString& programFolder);
// The full paths of the files in the sample folder, joined with "|".
QString SampleListText(const QString& programFolder);
// Records the sample list, scrambled, under "Snapshot".
void StoreSampleList(SettingsStore& store, const QString& programFolder);

// Adds each recorded sample that still exists and is not listed yet, then offers to open the
// sample folder.
void LoadSampleFiles(DocumentList& documents, Host& host, const SettingsStore& store,
                     const QString& programFolder);
// "Load Sample/Example Files": the above, then the whole-list check.
void LoadSamplesAndCheck(DocumentList& documents, Host& host, const SettingsStore& store,
                         const QString& programFolder, RunState& state, ReadabilityCheck& check,
                         const StopRequest* stop = nullptr);

QString OpenSampleFolderQuestion();

}  // namespace pv
