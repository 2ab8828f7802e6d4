#pragma once
// Where Quillon keeps its settings under HKEY_CURRENT_USER, as the program
// writes them and the context-menu extension reads them.

#include <string>

namespace quillon::protocol {

// The product key: Software\<company>\<application>.
inline constexpr char kSoftwareKey[] = "Software";
inline constexpr char kCompanyKey[] = "Veldmark";
inline constexpr char kApplicationKey[] = "Quillon";

inline std::string ProductKeyPath()
{
    return std::string(kSoftwareKey) + "\\" + kCompanyKey + "\\" + kApplicationKey;
}

// Value of the product key: the folder that holds Quillon.exe.
inline constexpr char kProgramFolderValue[] = "Directory";

// Sections below the product key.
inline constexpr char kSettingsSection[] = "Settings";
inline constexpr char kPresetsSection[] = "Presets";

// A stored list (history, passwords, presets) counts its entries in "Size".
inline constexpr char kListSizeValue[] = "Size";

// Preset N lives in Presets\PresetN.
inline std::string PresetSection(int number)
{
    return std::string(kPresetsSection) + "\\Preset" + std::to_string(number);
}

// Values of a preset's key.
namespace preset_value {
inline constexpr char kName[] = "Name";
inline constexpr char kTest[] = "Test";
inline constexpr char kCleanUp[] = "CleanUp";
inline constexpr char kOutputPath[] = "OutputPath";
inline constexpr char kOutputToInput[] = "OutputToInput";
inline constexpr char kCovers[] = "Covers";
inline constexpr char kMainFolder[] = "MainFolder";
inline constexpr char kNfo[] = "NFO";
inline constexpr char kSample[] = "Sample";
inline constexpr char kSubs[] = "Subs";
inline constexpr char kRun[] = "Run";
inline constexpr char kShowInExplorer[] = "ShowInExplorer";
inline constexpr char kRepair[] = "Repair";
inline constexpr char kNested[] = "Nested";
}

// The Explorer integration settings the extension reads at every right-click.
struct DwordSettingName {
    const char* name;
    int startingValue;
};
inline constexpr DwordSettingName kWinIntegration{"WinIntegration", 1};
inline constexpr DwordSettingName kIconsInContext{"IconsInContext", 1};
inline constexpr DwordSettingName kSubmenuInContext{"SubmenuInContext", 0};

}
