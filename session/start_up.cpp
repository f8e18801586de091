/*
 * Runs a session's start-up as a sequence of steps under one Procedure for the start-up location.
 * Window-only parts come in as optional callbacks and are skipped when empty. The voices must load
 * before the sliders and options are restored; if they do not, start-up stops there and returns
 * false.
 */
#include "session/start_up.h"

#include "core/external_tools.h"
#include "core/file_utils.h"
#include "core/procedure.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "library/sample_files.h"
#include "session/session.h"

namespace pv {

namespace {
// An unset callback, as the command line passes, is skipped.
void runIfSet(const std::function<void()>& f) {
    if (f) {
        f();
    }
}
}  // namespace

bool StartUp(Session& m, const WindowSetup& window) {
    Procedure proc(m.host, ReportLocation::StartUp);
    SettingsStore& store = m.store;
    OutputOptions& out = m.output;

    proc.step([&] { m.preview.setText(QString()); });
    proc.step([&] { runIfSet(window.loadHandCursor); });
    proc.step([&] {
        // An empty snapshot marks a first start, and only then is the sample list stored.
        if (store.read(keys::kSnapshot).isEmpty()) {
            StoreSampleList(store, m.paths.programFolder);
        }
    });
    // Any output.wav left in the program folder is removed at every start.
    proc.step([&] { DeleteFileQuietly(m.paths.programFolder + QStringLiteral("/output.wav")); });
    proc.step([&] { runIfSet(window.setCaptionAndTitle); });

    // Set inside the step and checked before any slider or output choice is restored.
    bool voicesLoaded = true;
    proc.step([&] { voicesLoaded = m.voices.load(); });
    if (!voicesLoaded) {
        return false;
    }

    proc.step([&] { m.volume.change(m.volume.storedValue()); });
    proc.step([&] { m.rate.change(m.rate.storedValue()); });
    proc.step([&] { m.volume.showValueInLabel(); });
    proc.step([&] { m.rate.showValueInLabel(); });
    proc.step([&] { out.setOutputFolder(store.read(keys::kOutputFolder, GetDesktopFolder())); });
    // One of each pair, always: neither stored, or a damaged value, gives the default.
    const int mode = store.read(keys::kOutputMode);
    proc.step([&] { out.setSelected(OutputOptions::EachDocument, mode == 0); });
    proc.step([&] { out.setSelected(OutputOptions::AllInOne, mode == 1); });
    proc.step([&] { runIfSet(window.addListColumn); });
    const int place = store.read(keys::kSavePlace);
    proc.step([&] { out.setSelected(OutputOptions::ToFolder, place == 0); });
    proc.step([&] { out.setSelected(OutputOptions::BesideOriginal, place == 1); });
    proc.step([&] { out.updateFolderBoxEnabled(); });
    proc.step([&] {
        const QString missing = MissingToolsMessage();
        if (!missing.isEmpty()) {
            m.host.message(missing);
        }
    });
    proc.step([&] { m.text.load(); });
    // Damage found in the settings store is shown as a message, and start-up still returns true.
    proc.step([&] {
        const QString damaged = store.DamagedMessage();
        if (!damaged.isEmpty()) {
            m.host.message(damaged);
        }
    });
    return true;
}

}  // namespace pv
