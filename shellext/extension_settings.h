#pragma once

#include "protocol/registry_names.h"
#include "shellext/portable/menu_entries.h"

#include <windows.h>

#include <string>
#include <vector>

namespace quillon::shellext {

// Quillon's settings as the extension reads them, afresh at every right-click,
// from the key tree the program writes under HKEY_CURRENT_USER.

// A 32-bit value of Settings: 0 when the key cannot be opened, the starting
// value when the value is missing or not a 32-bit number.
DWORD readSetting(const protocol::DwordSettingName& setting);

// "Directory": the folder that holds Quillon.exe; empty when unreadable.
std::wstring readProgramFolder();

// "Size" of the preset list, by the same rule as the settings (starting
// value 0), kept within the 20 presets the commands can name.
int readPresetCount();

// The keys Preset1 .. PresetN that exist, in order.
std::vector<StoredPreset> readPresets(int count);

// An existing folder; a network path is tested with a trailing backslash.
bool isExistingFolder(const std::wstring& path);

}
