#pragma once

namespace pv::keys {

// Every remembered value lives in one section of one per-user store. The key texts are what
// users' settings files already hold, so they never change; each key's default is declared here
// beside it when it has one default. (The volume and rate sliders keep two, see SliderKind.)
inline constexpr char kApplication[] = "Brindlewood";
inline constexpr char kSection[] = "Pagevoice";

inline constexpr char kVolumeLevel[] = "Volume Level";
inline constexpr char kSpeechRate[] = "Speech Rate";
// The voice, by engine and name ("espeak-ng:gmw/de", "flite:rms") or "auto": each document in the
// voice of its language. The older position in eSpeak NG's list is read once when "Voice" is
// missing, and kept in step for older versions.
inline constexpr char kVoice[] = "Voice";
inline constexpr char kAutomaticVoice[] = "auto";
inline constexpr char kVoiceIndex[] = "Combo1";
// Under "auto": the voice of a language that is not recognised or has no voice, and the voice of
// English documents. Both are stored like "Voice"; their defaults depend on what is installed.
inline constexpr char kFallbackVoice[] = "Fallback Voice";
inline constexpr char kPreferredEnglishVoice[] = "Preferred English Voice";

// The output mode and where results go: two pairs, one of each pair selected.
inline constexpr char kEachDocument[] = "Option1";
inline constexpr bool kEachDocumentDefault = true;
inline constexpr char kAllInOne[] = "Option2";
inline constexpr bool kAllInOneDefault = false;
inline constexpr char kToFolder[] = "Option3";
inline constexpr bool kToFolderDefault = true;
inline constexpr char kBesideOriginal[] = "Option4";
inline constexpr bool kBesideOriginalDefault = false;
inline constexpr char kOutputFolder[] = "Output Folder";  // default: the desktop folder

// Where the pickers open, and the extension the folder scan looks for.
inline constexpr char kLastFolderDot[] = "LastFolderDot";
inline constexpr char kLastFolder[] = "LastFolder";
inline constexpr char kExtension[] = "Extension";
inline constexpr char kExtensionDefault[] = "djvu";

// Pause counts, 0 to 3.
inline constexpr char kPeriod[] = "Period";
inline constexpr char kComma[] = "Comma";
inline constexpr char kSpace[] = "Space";
inline constexpr char kNumber[] = "Number";
inline constexpr int kPauseDefault = 0;
inline constexpr int kPauseMaximum = 3;

// How long a tool may run without writing anything before it is ended, in seconds.
inline constexpr char kToolStallLimit[] = "Tool Stall Seconds";
inline constexpr int kToolStallLimitDefault = 180;
inline constexpr int kToolStallLimitMinimum = 5;
inline constexpr int kToolStallLimitMaximum = 3600;

// What of a page is read besides its sentences.
inline constexpr char kSkipPageFurniture[] = "Skip Page Furniture";
inline constexpr bool kSkipPageFurnitureDefault = true;
inline constexpr char kSkipContents[] = "Skip Contents Pages";
inline constexpr bool kSkipContentsDefault = false;
inline constexpr char kSkipFinished[] = "Skip Finished Documents";
inline constexpr bool kSkipFinishedDefault = false;

// The sample list recorded at the first start, scrambled.
inline constexpr char kSnapshot[] = "Snapshot";

}  // namespace pv::keys
