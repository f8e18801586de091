#pragma once

#include <QString>

#include "frame/form_state.h"
#include "frame/progress_model.h"
#include "frame/text_box_model.h"
#include "sources/document_list.h"
#include "voice/output_options.h"
#include "voice/speech_slider.h"
#include "voice/voice_list.h"

namespace pv {

class Host;
class SettingsStore;

struct AppPaths {
    QString programFolder;  // the executable's folder, or the installed data folder
    QString tempFolder;     // the private working folder
};

// Everything the main window shows, without the window: the window binds its widgets to these,
// the command line drives them directly.
class MainFormModel {
  public:
    MainFormModel(SettingsStore& store, Host& host, AppPaths paths)
        : store(store),
          host(host),
          paths(std::move(paths)),
          volume(kVolumeSlider, store, host, form),
          rate(kRateSlider, store, host, form),
          output(store, host),
          voices(store, host) {}

    SettingsStore& store;
    Host& host;
    const AppPaths paths;

    FormState form;
    ProgressModel progress;
    TextBoxModel preview;
    SpeechSlider volume;
    SpeechSlider rate;
    OutputOptions output;
    VoiceList voices;
    DocumentList documents;
};

}  // namespace pv
