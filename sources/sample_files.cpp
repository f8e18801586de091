#include "sources/sample_files.h"

#include <QStringList>

#include "frame/settings_keys.h"
#include "frame/settings_store.h"
#include "sources/folder_scan.h"
#include "sources/scrambler.h"

namespace pv {

QString SampleFolder(const QString& programFolder) {
    return programFolder + QStringLiteral("/Samples");
}

QString SampleListText(const QString& programFolder) {
    QStringList paths;
    for (const QString& name : ListFilesInFolder(SampleFolder(programFolder), QStringLiteral("*.*"))) {
        paths.append(SampleFolder(programFolder) + u'/' + name);
    }
    return paths.join(u'|');
}

void StoreSampleList(SettingsStore& store, const QString& programFolder) {
    store.write(keys::kSnapshot, ScrambleText(SampleListText(programFolder)));
}

}  // namespace pv
