#pragma once

#include "core/setting.h"

namespace pv::keys {

// Every remembered value lives in one section of one per-user store, and is declared here once,
// with its type, its default and the values it may take. The key texts are what users' settings
// files already hold, so they never change.
inline constexpr char kApplication[] = "Brindlewood";
inline constexpr char kSection[] = "Pagevoice";

// The sliders. Each keeps two defaults: one read at start-up, the other when a change refused
// during a run is undone (see SliderKind).
inline constexpr NumberSetting kVolumeLevel{"Volume Level", 20, 0, 100};
inline constexpr NumberSetting kVolumeLevelSetBack = kVolumeLevel.withFallback(100);
inline constexpr NumberSetting kSpeechRate{"Speech Rate", 0, -10, 10};
inline constexpr NumberSetting kSpeechRateSetBack = kSpeechRate.withFallback(0);

// The voice, by engine and name ("espeak-ng:gmw/de", "flite:rms") or "auto": each document in the
// voice of its language. The older position in eSpeak NG's list is read once when "Voice" is
// missing (-1: none), and kept in step for older versions.
inline constexpr TextSetting kVoice{"Voice", ""};
inline constexpr char kAutomaticVoice[] = "auto";
inline constexpr NumberSetting kVoiceIndex{"Combo1", -1, 0, 100000};
// Under "auto": the voice of a language that is not recognised or has no voice, and the voice of
// English documents. Both are stored like "Voice"; "" leaves the choice to what is installed.
inline constexpr TextSetting kFallbackVoice{"Fallback Voice", ""};
inline constexpr TextSetting kPreferredEnglishVoice{"Preferred English Voice", ""};

// The output mode and where results go: two pairs, one of each pair selected.
inline constexpr TruthSetting kEachDocument{"Option1", true};
inline constexpr TruthSetting kAllInOne{"Option2", false};
inline constexpr SettingPair kOutputMode{kEachDocument, kAllInOne};
inline constexpr TruthSetting kToFolder{"Option3", true};
inline constexpr TruthSetting kBesideOriginal{"Option4", false};
inline constexpr SettingPair kSavePlace{kToFolder, kBesideOriginal};
// "": the reader gives the desktop folder.
inline constexpr TextSetting kOutputFolder{"Output Folder", ""};
// Documents added with a folder keep their place below it in the output folder.
inline constexpr TruthSetting kKeepFolderStructure{"Keep Folder Structure", false};

// Where the pickers open, and the extension the folder scan looks for.
inline constexpr TextSetting kLastFolderDot{"LastFolderDot", ""};
inline constexpr TextSetting kLastFolder{"LastFolder", ""};
inline constexpr TextSetting kExtension{"Extension", "djvu"};

// Pause counts, 0 to 3.
inline constexpr int kPauseMaximum = 3;
inline constexpr NumberSetting kPeriod{"Period", 0, 0, kPauseMaximum};
inline constexpr NumberSetting kComma{"Comma", 0, 0, kPauseMaximum};
inline constexpr NumberSetting kSpace{"Space", 0, 0, kPauseMaximum};
inline constexpr NumberSetting kNumber{"Number", 0, 0, kPauseMaximum};

// How long a tool may run without writing anything before it is ended, in seconds.
inline constexpr NumberSetting kToolStallLimit{"Tool Stall Seconds", 180, 5, 3600};
// For the tools that document reading runs before any store is at hand.
inline constexpr int kToolStallLimitDefault = kToolStallLimit.fallback;

// What of a page is read besides its sentences.
inline constexpr TruthSetting kSkipPageFurniture{"Skip Page Furniture", true};
inline constexpr TruthSetting kSkipContents{"Skip Contents Pages", false};
inline constexpr TruthSetting kSkipFinished{"Skip Finished Documents", false};
// Every result at one loudness, the volume slider moving it from there.
inline constexpr TruthSetting kEvenLoudness{"Even Loudness", true};
// Whether pages without a text layer are read by recognising their image.
inline constexpr const char* kScanChoices[] = {"pages without text", "never"};
inline constexpr int kScanPagesWithoutText = 0;
inline constexpr int kScanNever = 1;
inline constexpr ChoiceSetting kReadScannedPages{"Read Scanned Pages", kScanPagesWithoutText,
                                                 kScanChoices, 2};

// The sample list recorded at the first start, scrambled. Loading the samples reads a missing
// list as the word False, start-up as "".
inline constexpr TextSetting kSnapshot{"Snapshot", ""};
inline constexpr TextSetting kSnapshotWhenLoading = kSnapshot.withFallback("False");

// Every value that can be damaged, for the check made when the store is opened.
inline constexpr NumberSetting kNumbers[] = {
    kVolumeLevel, kSpeechRate, kVoiceIndex, kPeriod, kComma, kSpace, kNumber, kToolStallLimit};
inline constexpr TruthSetting kTruths[] = {
    kEachDocument, kAllInOne,     kToFolder,     kBesideOriginal,     kSkipPageFurniture,
    kSkipContents, kSkipFinished, kEvenLoudness, kKeepFolderStructure};
inline constexpr SettingPair kPairs[] = {kOutputMode, kSavePlace};
inline constexpr ChoiceSetting kChoices[] = {kReadScannedPages};

}  // namespace pv::keys
