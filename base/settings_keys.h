#pragma once

namespace pv::keys {

// Every remembered value lives in one section of one per-user store. The key texts are what
// users' settings files already hold, so they never change; each key's default is declared here
// beside it when it has one default. (The volume and rate sliders keep two, see SliderKind; the
// voice's default is the engine's own default voice.)
inline constexpr char kApplication[] = "Brindlewood";
inline constexpr char kSection[] = "Pagevoice";

inline constexpr char kVolumeLevel[] = "Volume Level";
inline constexpr char kSpeechRate[] = "Speech Rate";
inline constexpr char kVoiceIndex[] = "Combo1";  // position in the voice list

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
