#pragma once
// The pages of Quillon.chm that the windows open. help/check-topics reads
// this list to prove the compiled help file holds each one.

namespace quillon::help_topic {

inline constexpr char kOptionsGeneral[] = "options_general.htm";
inline constexpr char kOptionsPresets[] = "options_presets.htm";
inline constexpr char kOptionsIntegration[] = "options_integration.htm";
inline constexpr char kOptionsPasswords[] = "options_passwords.htm";
inline constexpr char kOptionsGui[] = "options_gui.htm";
inline constexpr char kOptionsReports[] = "options_reports.htm";
inline constexpr char kFolderOptions[] = "Folder options.htm";
inline constexpr char kPresetOptions[] = "preset_options.htm";
inline constexpr char kCreateAndEditPresets[] = "create_and_edit_presets.htm";

}
