#pragma once

#include <QString>

namespace pv {

class SettingsStore;

// The "Samples" folder beside the program.
QString SampleFolder(const QString& programFolder);
// The full paths of the files in the sample folder, joined with "|".
QString SampleListText(const QString& programFolder);
// Records the sample list, scrambled, under "Snapshot".
void StoreSampleList(SettingsStore& store, const QString& programFolder);

}  // namespace pv
