#pragma once

#include <QString>
#include <memory>

#include "book/book_info.h"
#include "book/preview_text.h"
#include "conversion/conversion_job.h"
#include "conversion/conversion_run.h"
#include "conversion/output_options.h"
#include "conversion/scan_language.h"
#include "conversion/text_options.h"
#include "core/page_ranges.h"
#include "core/progress_model.h"
#include "core/run_state.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "core/stop_request.h"
#include "library/document_list.h"
#include "library/readability_check.h"
#include "speech/speech_slider.h"
#include "speech/voice_list.h"

namespace pv {

class Host;
class SettingsStore;
class SpeechEngine;

struct AppPaths {
    QString programFolder;  // the executable's folder, or the installed data folder
    QString tempFolder;     // the private working folder
};

// One working session: the place that assembles the objects the window shows (or the command
// line drives) over one settings store, one speech engine and one host. Each object gets the few
// things it uses; nothing below this layer sees the session.
class Session {
  public:
    Session(SettingsStore& store, Host& host, SpeechEngine& engine, AppPaths paths)
        : store(store),
          host(host),
          engine(engine),
          paths(std::move(paths)),
          readability(host, progress, state, this->paths.tempFolder),
          volume(kVolumeSlider, store, host, state),
          rate(kRateSlider, store, host, state),
          output(store, host),
          text(store, host),
          voices(engine, store, host) {
        // The checks read scans as a run would: when the choice allows, in the language forced
        // or the one the document names.
        readability.setScanReading({[this] { return text.scanMode() != ScanMode::Never; },
                                    [this](const BookInfo& info) {
                                        const QString& forced = voices.forcedLanguage();
                                        return RecognitionLanguages(forced.isEmpty() ? info.language
                                                                                     : forced);
                                    }});
    }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // A conversion of the list as it stands now (a copy), with the current choices.
    // `jobs` encoders at once; 0 for one per core.
    // `produced` hears of each MP3 file as soon as it is in place.
    ConversionRun newConversionRun(int jobs = 0, std::function<void(const QString&)> produced = {},
                                   std::function<void(const DocumentRecord&)> documentDone = {}) {
        return ConversionRun(conversionInputs(),
                             conversionContext(jobs, std::move(produced), std::move(documentDone)));
    }
    // The same run as a job on a thread of its own (see ConversionJob).
    std::unique_ptr<ConversionJob> newConversionJob(
        int jobs = 0, std::function<void(const QString&)> produced = {},
        std::function<void(const DocumentRecord&)> documentDone = {}) {
        return std::make_unique<ConversionJob>(
            conversionInputs(),
            conversionContext(jobs, std::move(produced), std::move(documentDone)));
    }

    SettingsStore& store;
    Host& host;
    SpeechEngine& engine;
    const AppPaths paths;

    RunState state;
    StopRequest stop;
    ProgressModel progress;
    PreviewText preview;
    DocumentList documents;
    ReadabilityCheck readability;
    SpeechSlider volume;
    SpeechSlider rate;
    OutputOptions output;
    TextOptions text;
    VoiceList voices;
    PageRanges pages;    // every page unless the command line names some
    QString mirrorRoot;  // the library whose tree the output folder mirrors; "" for none

  private:
    // The choices as they stand now, as values a run keeps.
    ConversionInputs conversionInputs() const {
        return {documents.entries(),
                output.choice(),
                voices.selection(),
                volume.value(),
                rate.value(),
                PauseCounts::Read(store),
                store.read(keys::kToolStallLimit),
                text.choice(),
                pages,
                mirrorRoot,
                output.keepFolderStructure() ? documents.foundUnder() : QHash<QString, QString>()};
    }
    ConversionContext conversionContext(int jobs, std::function<void(const QString&)> produced,
                                        std::function<void(const DocumentRecord&)> documentDone) {
        return {host,
                engine,
                progress,
                state,
                stop,
                paths.tempFolder,
                jobs,
                std::move(produced),
                std::move(documentDone)};
    }
};

}  // namespace pv
