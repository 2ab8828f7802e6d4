#pragma once

#include "platform/registry.h"
#include "settings/history.h"
#include "settings/settings_record.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::settings {

// The program folder: `Directory` of the product key, which the
// installation writes, or else the folder of the running program file.
std::string LoadProgramFolder(platform::Registry& registry, std::string_view programPath);

// One read pass over `History`, `Settings`, `Passwords` and `Presets`,
// creating those keys. Missing or mistyped values keep the record's values;
// `LastUpdateCheck` becomes the current time unless a valid, positive date
// is stored; a bad `ColumnSize` becomes the default. Passwords that could not
// be deciphered are kept in `unreadablePasswords`: the caller tells the user
// (UnreadablePasswordsNotice), and every save writes them back.
void LoadAllSettings(platform::Registry& registry, SettingsRecord& settings, const FolderTest& isFolder);

// What a save takes from the main window as it stands.
struct MainWindowLayout {
    std::vector<int32_t> columnWidths;  // of the job list's columns, in order
    int32_t infoBoxClientHeight = 0;
};

// A write pass over `Settings` and the history, then the presets and the
// password list. `ColumnCount`, `ColumnSize` and `InfoBoxHeight` are taken
// from the layout first.
void SaveAllSettings(platform::Registry& registry, SettingsRecord& settings, const MainWindowLayout& layout);

// What the quick-extract window reads: four values of `Settings` (their
// defaults where none is stored), the passphrase, and the password list.
struct QuickExtractSettings {
    int32_t DeleteToRecycleBin = 0;
    int32_t ProgressOnTaskbarButton = 0;
    int32_t RandomProgressColor = 0;
    int32_t Nested = 0;
    std::string PasswordPassphrase;
    std::vector<PWandLabel> passwords;
};
QuickExtractSettings LoadQuickExtractSettings(platform::Registry& registry);

}
