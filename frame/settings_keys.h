/*
 * Names the store, the section and the keys under which settings are remembered between runs.
 */
#pragma once

namespace pv::keys {

// Every remembered value lives in one section of one per-user store.
inline constexpr char kApplication[] = "Brindlewood";
inline constexpr char kSection[] = "Pagevoice";

inline constexpr char kVolumeLevel[] = "Volume Level";
inline constexpr char kSpeechRate[] = "Speech Rate";
inline constexpr char kCombo1[] = "Combo1";
// Option1 to Option4 hold whether each output choice is selected, in the order start-up reads
// them: each document, all in one, to folder, beside the original.
inline constexpr char kOption1[] = "Option1";
inline constexpr char kOption2[] = "Option2";
inline constexpr char kOption3[] = "Option3";
inline constexpr char kOption4[] = "Option4";
inline constexpr char kOutputFolder[] = "Output Folder";
inline constexpr char kLastFolderDot[] = "LastFolderDot";
inline constexpr char kLastFolder[] = "LastFolder";
inline constexpr char kExtension[] = "Extension";
inline constexpr char kPeriod[] = "Period";
inline constexpr char kComma[] = "Comma";
inline constexpr char kSpace[] = "Space";
inline constexpr char kNumber[] = "Number";
// An empty or missing Snapshot makes start-up store the sample document list.
inline constexpr char kSnapshot[] = "Snapshot";

}  // namespace pv::keys
