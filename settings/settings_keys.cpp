/*
 * Holds the one table that ties each registry value name to a record field and, except for the
 * date, a default. The alternative in an entry's variant fixes both the registry type and how the
 * entry is handled. The record's constructor fills its fields from the table, SettingKeys hands
 * the table to the load and save loops, and SettingKeyOf searches it from field back to key.
 */
#include "settings/settings_keys.h"

#include "protocol/registry_names.h"

#include <stdexcept>

namespace quillon::settings {
namespace {

using R = SettingsRecord;

// ColumnCount and ColumnSize belong together: the default of 6 matches the six widths in
// kDefaultColumnSize. The table is constexpr, so it is ready even for a record constructed during
// static initialisation.
constexpr SettingKey kSettingKeys[] = {
    {"CheckUpdates", DwordSetting{&R::CheckUpdates, 1}},
    {"CloseOnError", DwordSetting{&R::CloseOnError, 0}},
    {"CloseOnOk", DwordSetting{&R::CloseOnOk, 0}},
    {"Covers", DwordSetting{&R::Covers, 1}},
    {protocol::kIconsInContext.name, DwordSetting{&R::IconsInContext, protocol::kIconsInContext.startingValue}},
    {protocol::kSubmenuInContext.name, DwordSetting{&R::SubmenuInContext, protocol::kSubmenuInContext.startingValue}},
    {"LastUpdateCheck", DateSetting{&R::LastUpdateCheck}},
    {"MainFolder", DwordSetting{&R::MainFolder, 1}},
    {"NFO", DwordSetting{&R::NFO, 1}},
    {"OutputToInput", DwordSetting{&R::OutputToInput, 0}},
    {"PasswordPrompt", DwordSetting{&R::PasswordPrompt, 1}},
    {"Restore", DwordSetting{&R::Restore, 1}},
    {"Sample", DwordSetting{&R::Sample, 1}},
    {"ShowTooltips", DwordSetting{&R::ShowTooltips, 1}},
    {"Subs", DwordSetting{&R::Subs, 1}},
    {protocol::kWinIntegration.name, DwordSetting{&R::WinIntegration, protocol::kWinIntegration.startingValue}},
    {"ColumnCount", DwordSetting{&R::ColumnCount, 6}},
    {"ColumnSize", TextSetting{&R::ColumnSize, kDefaultColumnSize}},
    {"MinimizeToTray", DwordSetting{&R::MinimizeToTray, 0}},
    {"PresetsStartAtonce", DwordSetting{&R::PresetsStartAtonce, 0}},
    {"PresetsStartMode", DwordSetting{&R::PresetsStartMode, 0}},
    {"SameRarSetShowMessage", DwordSetting{&R::SameRarSetShowMessage, 1}},
    {"WrongTypesShowMessage", DwordSetting{&R::WrongTypesShowMessage, 1}},
    {"ShowWelcomeMessages", DwordSetting{&R::ShowWelcomeMessages, 1}},
    {"InfoBoxShowLevel", DwordSetting{&R::InfoBoxShowLevel, 1}},
    {"DeleteToRecycleBin", DwordSetting{&R::DeleteToRecycleBin, 1}},
    {"ShowProcessTime", DwordSetting{&R::ShowProcessTime, 0}},
    {"AlternateRowColor", DwordSetting{&R::AlternateRowColor, 0}},
    {"TestForAll", DwordSetting{&R::TestForAll, 0}},
    {"CleanupForAll", DwordSetting{&R::CleanupForAll, 0}},
    {"RandomProgressColor", DwordSetting{&R::RandomProgressColor, 0}},
    {"PresetRunAppliesOnlyToLast", DwordSetting{&R::PresetRunAppliesOnlyToLast, 0}},
    {"ProgressOnTaskbarButton", DwordSetting{&R::ProgressOnTaskbarButton, 1}},
    {"ShowErrorReports", DwordSetting{&R::ShowErrorReports, 1}},
    {"ShowCleanupReports", DwordSetting{&R::ShowCleanupReports, 1}},
    {"RemoveAll", DwordSetting{&R::RemoveAll, 0}},
    {"ResetAll", DwordSetting{&R::ResetAll, 0}},
    {"InfoBoxHeight", DwordSetting{&R::InfoBoxHeight, 92}},
    {"Repair", DwordSetting{&R::Repair, 1}},
    {"Nested", DwordSetting{&R::Nested, 1}},
};

}

std::span<const SettingKey> SettingKeys()
{
    return kSettingKeys;
}

const SettingKey& SettingKeyOf(int32_t SettingsRecord::*field)
{
    // Only DwordSetting entries can match, since the other alternatives hold member pointers of
    // other types. A field absent from the table ends in the exception, never in a wrong key.
    for (const SettingKey& key : kSettingKeys) {
        const DwordSetting* dword = std::get_if<DwordSetting>(&key.value);
        if (dword && dword->field == field)
            return key;
    }
    throw std::logic_error("a record field without a settings key");
}

SettingsRecord::SettingsRecord()
{
    // The int32_t fields have no initialisers of their own, so one left out of the table would
    // hold an indeterminate value. LastUpdateCheck matches neither branch and keeps what
    // OleDateTime's own construction gives it; the passphrase has its member initialiser.
    for (const SettingKey& key : kSettingKeys) {
        if (const DwordSetting* dword = std::get_if<DwordSetting>(&key.value))
            this->*dword->field = dword->byDefault;
        else if (const TextSetting* text = std::get_if<TextSetting>(&key.value))
            this->*text->field = std::string(text->byDefault);
    }
}

}
