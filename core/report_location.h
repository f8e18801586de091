#pragma once

#include <QString>

namespace pv {

// Where an error report says a failure happened. Each handler that reports its own failures has
// one; the texts users send in keep the names they have always had (see CONTRIBUTING.md).
enum class ReportLocation {
    StartUp,
    StartConversion,
    AddFiles,
    AddFolder,
    ClearList,
    LoadSamples,
    OpenPauseWindow,
    ExplainPreview,
    ShowPreview,
    ChooseOutputMode,
    ChooseSavePlace,
    EditOutputFolder,
    BrowseOutputFolder,
    ExplainMultitasking,
    ChooseVoice,
    RefreshVoices,
    AddVoices,
    AddLanguages,
    ChangeVolume,
    ChangeRate,
    ChangePause,
    ExplainPeriodPause,
    ExplainCommaPause,
    ExplainSpacePause,
    ExplainNumberPause,
    CutIntoPieces,
    SpeakToWav,
    CheckReadable,
    CheckAllReadable,
    ScanSubfolders,
    ChooseTextOptions,  // the last: tests walk the list up to here
};

// The location as an error report shows it: "in Pagevox2021/08/31.Form1.PushButton2_Click ".
QString LocationText(ReportLocation location);

}  // namespace pv
