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
// is named by its registry value in `Settings`; a new record holds the
// defaults of the settings keys (settings_keys.cpp), the values kept when
// nothing is stored. Flags are 0 or 1.
struct SettingsRecord {
    SettingsRecord();

    int32_t OutputToInput;
    int32_t CheckUpdates;
    int32_t CloseOnError;
    int32_t CloseOnOk;
    int32_t Covers;
    int32_t WinIntegration;
    int32_t IconsInContext;
    int32_t SubmenuInContext;
    OleDateTime LastUpdateCheck;
    int32_t MainFolder;
    int32_t NFO;
    int32_t PasswordPrompt;
    int32_t Restore;
    int32_t Sample;
    int32_t ShowTooltips;
    int32_t Subs;
    int32_t ColumnCount;
    std::string ColumnSize;
    int32_t MinimizeToTray;
    int32_t PresetsStartAtonce;
    int32_t PresetsStartMode;  // 0 normal, 1 minimised, 2 minimised to the notification area
    int32_t SameRarSetShowMessage;
    int32_t WrongTypesShowMessage;
    int32_t ShowWelcomeMessages;
    int32_t InfoBoxShowLevel;  // 0 nothing, 1 smart, 2 all
    int32_t InfoBoxHeight;
    int32_t DeleteToRecycleBin;
    int32_t ShowProcessTime;
    int32_t AlternateRowColor;
    int32_t TestForAll;
    int32_t CleanupForAll;
    int32_t RandomProgressColor;
    int32_t PresetRunAppliesOnlyToLast;
    int32_t ProgressOnTaskbarButton;
    int32_t ShowErrorReports;
    int32_t ShowCleanupReports;
    int32_t RemoveAll;
    int32_t ResetAll;
    // Verify (and repair) a release with its PAR2 set or SFV lists before
    // extracting it: rows without a preset.
    int32_t Repair;
    // Extract the archives an extraction wrote, down to three levels, and
    // delete them once they extracted well: rows without a preset, and the
    // quick extraction.
    int32_t Nested;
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
