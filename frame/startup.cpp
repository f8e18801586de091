/*
 * Runs the main window's start-up sequence against the model. It clears the preview, restores the
 * sliders, the output folder and the output choices from the store, and warns about missing
 * external tools. Each statement runs as a numbered Procedure step, so a step that throws is
 * reported and the rest still run. Only a failed voice load ends start-up early.
 */
#include "frame/startup.h"

#include "frame/file_utils.h"
#include "frame/main_form_model.h"
#include "frame/procedure.h"
#include "frame/settings_keys.h"
#include "frame/settings_store.h"
#include "platform/external_tools.h"
#include "sources/sample_files.h"

namespace pv {

namespace {
constexpr bool kOption1Default = true;
constexpr bool kOption2Default = false;
constexpr bool kOption3Default = true;
constexpr bool kOption4Default = false;

void runIfSet(const std::function<void()>& f) {
    if (f) {
        f();
    }
}
}  // namespace

bool FormLoad(MainFormModel& m, const WindowSetup& window) {
    Procedure proc(m.host, FormLocation("Form1", "Form_Load"));
    SettingsStore& store = m.store;
    OutputOptions& out = m.output;

    proc.step([&] { m.preview.setText(QString()); });
    // A window callback that is not set does nothing, but its step still uses up a statement
    // number.
    proc.step([&] { runIfSet(window.loadHandCursor); });
    proc.step([&] {
        if (store.read(keys::kSnapshot, "").isEmpty()) {
            StoreSampleList(store, m.paths.programFolder);
        }
    });
    proc.step([&] { DeleteFileQuietly(m.paths.programFolder + QStringLiteral("/output.wav")); });
    proc.step([&] { runIfSet(window.setCaptionAndTitle); });

    bool voicesLoaded = true;
    // If load throws, the step is reported and voicesLoaded stays true; only a false return from
    // load stops start-up.
    proc.step([&] { voicesLoaded = m.voices.load(); });
    if (!voicesLoaded) {
        return false;
    }

    proc.step([&] { m.volume.change(m.volume.storedValue()); });
    proc.step([&] { m.rate.change(m.rate.storedValue()); });
    proc.step([&] { m.volume.showValueInLabel(); });
    proc.step([&] { m.rate.showValueInLabel(); });
    // With no stored folder, the desktop folder is used.
    proc.step([&] { out.setOutputFolder(store.read(keys::kOutputFolder, GetDesktopFolder())); });
    proc.step([&] {
        out.setSelected(OutputOptions::EachDocument,
                        store.readTruth(keys::kOption1, kOption1Default));
    });
    proc.step([&] {
        out.setSelected(OutputOptions::AllInOne, store.readTruth(keys::kOption2, kOption2Default));
    });
    proc.step([&] { runIfSet(window.addListColumn); });
    proc.step([&] {
        out.setSelected(OutputOptions::ToFolder, store.readTruth(keys::kOption3, kOption3Default));
    });
    proc.step([&] {
        out.setSelected(OutputOptions::BesideOriginal,
                        store.readTruth(keys::kOption4, kOption4Default));
    });
    proc.step([&] { out.updateFolderBoxEnabled(); });
    // The message is shown only when some external tool is missing.
    proc.step([&] {
        const QString missing = MissingToolsMessage();
        if (!missing.isEmpty()) {
            m.host.message(missing);
        }
    });
    return true;
}

}  // namespace pv
