#pragma once

#include "settings/ole_date_time.h"
#include "settings/passwords.h"
#include "settings/presets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillon::settings {

constexpr char kDefaultColumnSize[] = "230;43;65;80;70;230;";

// Everything the program remembers between runs, while it runs. Each field
// is named by its registry value in `Settings`; the defaults are the values
// held before anything is read. Flags are 0 or 1.
struct SettingsRecord {
    int32_t OutputToInput = 0;
    int32_t CheckUpdates = 1;
    int32_t CloseOnError = 0;
    int32_t CloseOnOk = 0;
    int32_t Covers = 1;
    int32_t WinIntegration = 1;
    int32_t IconsInContext = 1;
    int32_t SubmenuInContext = 0;
    // Becomes the current time at the first load.
    OleDateTime LastUpdateCheck;
    int32_t MainFolder = 1;
    int32_t NFO = 1;
    int32_t PasswordPrompt = 1;
    int32_t Restore = 1;
    int32_t Sample = 1;
    int32_t ShowTooltips = 1;
    int32_t Subs = 1;
    int32_t ColumnCount = 6;
    std::string ColumnSize = kDefaultColumnSize;
    int32_t MinimizeToTray = 0;
    int32_t PresetsStartAtonce = 0;
    int32_t PresetsStartMode = 0;  // 0 normal, 1 minimised, 2 minimised to the notification area
    int32_t SameRarSetShowMessage = 1;
    int32_t WrongTypesShowMessage = 1;
    int32_t ShowWelcomeMessages = 1;
    int32_t InfoBoxShowLevel = 1;  // 0 nothing, 1 smart, 2 all
    int32_t InfoBoxHeight = 92;
    int32_t DeleteToRecycleBin = 1;
    int32_t ShowProcessTime = 0;
    int32_t AlternateRowColor = 0;
    int32_t TestForAll = 0;
    int32_t CleanupForAll = 0;
    int32_t RandomProgressColor = 0;
    int32_t PresetRunAppliesOnlyToLast = 0;
    int32_t ProgressOnTaskbarButton = 1;
    int32_t ShowErrorReports = 1;
    int32_t ShowCleanupReports = 1;
    int32_t RemoveAll = 0;
    int32_t ResetAll = 0;
    // The passphrase the password list is enciphered with. Read, never
    // written by the program: an administrator may set it.
    std::string PasswordPassphrase = kDefaultPasswordPassphrase;

    std::vector<std::string> history;
    std::vector<PWandLabel> passwords;
    // Stored passwords that did not decipher at the load: written back
    // unchanged by every save, never tried.
    std::vector<StoredPassword> unreadablePasswords;
    std::vector<CPresets> presets;

    bool operator==(const SettingsRecord&) const = default;
};

}
