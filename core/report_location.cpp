/*
 * Maps each ReportLocation to the fixed text an error report carries for it, through one table
 * that LocationText searches from the top.
 */
#include "core/report_location.h"

namespace pv {

namespace {

// One row of the table: the enum value and the text shown for it, a string literal with static
// storage, so the row needs no ownership.
struct LocationName {
    ReportLocation location;
    const char* name;  // as error reports have always shown it
};

// Every enumerator from StartUp to ChooseTextOptions has exactly one row here, in the enum's
// order. The lookup compares values, so the row order does not affect the result. A new enumerator
// needs its own row, or reports for it fall through to the unknown text.
constexpr LocationName kNames[] = {
    {ReportLocation::StartUp, "Pagevox2021/08/31.Form1.Form_Load"},
    {ReportLocation::StartConversion, "Pagevox2021/08/31.Form1.PushButton2_Click"},
    {ReportLocation::AddFiles, "Pagevox2021/08/31.Form1.PushButton1_Click"},
    {ReportLocation::AddFolder, "Pagevox2021/08/31.Form1.PushButton4_Click"},
    {ReportLocation::ClearList, "Pagevox2021/08/31.Form1.PushButton3_Click"},
    {ReportLocation::LoadSamples, "Pagevox2021/08/31.Form1.PushButton5_Click"},
    {ReportLocation::OpenPauseWindow, "Pagevox2021/08/31.Form1.PushButton9_Click"},
    {ReportLocation::ExplainPreview, "Pagevox2021/08/31.Form1.PushButton12_Click"},
    {ReportLocation::ShowPreview, "Pagevox2021/08/31.Form1.ListView1_Click"},
    {ReportLocation::ChooseOutputMode, "Pagevox2021/08/31.Form1.Option1_Click"},
    {ReportLocation::ChooseSavePlace, "Pagevox2021/08/31.Form1.Option3_Click"},
    {ReportLocation::EditOutputFolder, "Pagevox2021/08/31.Form1.Text1_Change"},
    {ReportLocation::BrowseOutputFolder, "Pagevox2021/08/31.Form1.PushButton7_Click"},
    {ReportLocation::ExplainMultitasking, "Pagevox2021/08/31.Form1.PushButton11_Click"},
    {ReportLocation::ChooseVoice, "Pagevox2021/08/31.Form1.Combo1_Click"},
    {ReportLocation::RefreshVoices, "Pagevox2021/08/31.Form1.PushButton8_Click"},
    {ReportLocation::AddVoices, "Pagevox2021/08/31.Form1.PushButton6_Click"},
    {ReportLocation::AddLanguages, "Pagevox2021/08/31.Form1.PushButton10_Click"},
    {ReportLocation::ChangeVolume, "Pagevox2021/08/31.Form1.Slider1_Change"},
    {ReportLocation::ChangeRate, "Pagevox2021/08/31.Form1.Slider2_Change"},
    {ReportLocation::ChangePause, "Pagevox2021/08/31.Form2.Slider_Change"},
    {ReportLocation::ExplainPeriodPause, "Pagevox2021/08/31.Form2.PushButton2_Click"},
    {ReportLocation::ExplainCommaPause, "Pagevox2021/08/31.Form2.PushButton3_Click"},
    {ReportLocation::ExplainSpacePause, "Pagevox2021/08/31.Form2.PushButton4_Click"},
    {ReportLocation::ExplainNumberPause, "Pagevox2021/08/31.Form2.PushButton5_Click"},
    {ReportLocation::CutIntoPieces, "Pagevox2021/08/31.Speak.CutTextFileFSO"},
    {ReportLocation::SpeakToWav, "Pagevox2021/08/31.Speak.SaveToWAV"},
    {ReportLocation::CheckReadable, "Pagevox2021/08/31.Check.CheckDjVuTextSizeAndMsgBox"},
    {ReportLocation::CheckAllReadable,
     "Pagevox2021/08/31.Check.CheckEntireListViewForReadableDjVusAndMsgBoxIfNotReadable"},
    {ReportLocation::ScanSubfolders, "TessaryTitle2021/08/31.AddFolder.GetSubDirectories2016"},
    {ReportLocation::ChooseTextOptions, "Pagevox2021/08/31.Form1.TextOptions_Click"},
};

}  // namespace

// A linear search over the rows. The matching name is wrapped as "in NAME ", keeping the trailing
// space.
QString LocationText(ReportLocation location) {
    for (const LocationName& entry : kNames) {
        if (entry.location == location) {
            return QStringLiteral("in %1 ").arg(QString::fromLatin1(entry.name));
        }
    }
    // Reached only for a value with no row, such as one cast from an out-of-range integer. The
    // same "in " prefix and trailing space keep the report's shape.
    return QStringLiteral("in Unknown ");
}

}  // namespace pv
