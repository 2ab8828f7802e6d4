#pragma once

#include <string>
#include <vector>

namespace quillon::shellext {

// One entry of the extension's menu.
struct MenuEntry {
    std::wstring label;
    int offset = 0;
    bool disabled = false;

    bool operator==(const MenuEntry&) const = default;
};

// What the menu needs to know of one stored preset key.
struct StoredPreset {
    int number = 0;          // N of the key PresetN
    long nameResult = 0;     // registry result of reading "Name"; 0 when read
    std::wstring name;
    bool testOnly = false;          // "Test" = 1
    bool toArchiveFolder = false;   // "OutputToInput" = 1
    bool outputPathExists = false;  // "OutputPath" names an existing folder
};

// The entries in menu order: "Add to Quillon"; the three quick-extract
// entries when the selection is one path with an archive extension; then one
// entry per preset key, at offset N + 3. A preset that could neither test nor
// extract anywhere is marked disabled, and so is one whose name is unreadable.
std::vector<MenuEntry> menuEntries(const std::vector<std::wstring>& selection,
                                   const std::vector<StoredPreset>& presets);

}
