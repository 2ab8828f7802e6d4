/*
 * Decides which entries the menu offers, from the selection and the stored presets alone, without
 * touching a menu or the registry. Each entry carries its command's offset, so labels can change
 * without affecting what is launched.
 */
#include "shellext/portable/menu_entries.h"

#include "shellext/portable/archive_extension.h"
#include "shellext/portable/command_table.h"
#include "shellext/portable/menu_labels.h"

namespace quillon::shellext {
namespace {

MenuEntry presetEntry(const StoredPreset& preset)
{
    MenuEntry entry;
    // Counted from the key's number, not its place in the list: Preset3 gets 3 + 4 - 1 = 6 even if
    // Preset2 is missing.
    entry.offset = preset.number + kFirstPreset - 1;
    if (preset.nameResult != 0) {
        // The registry's result stands in for the name: 2 shows as "Errorcode: 2".
        entry.label = L"Errorcode: " + std::to_wstring(preset.nameResult);
        entry.disabled = true;
    } else {
        entry.label = fitLabel(preset.name);
        entry.disabled = !preset.testOnly && !preset.toArchiveFolder && !preset.outputPathExists;
    }
    return entry;
}

}

std::vector<MenuEntry> menuEntries(const std::vector<std::wstring>& selection,
                                   const std::vector<StoredPreset>& presets)
{
    std::vector<MenuEntry> entries = {{L"Add to Quillon", kAddToQuillon, false}};
    if (selection.size() == 1 && hasArchiveExtension(selection.front())) {
        entries.push_back({L"Quick extract here", kQuickExtractHere, false});
        entries.push_back({L"Quick extract here with cleanup", kQuickExtractHereWithCleanup, false});
        entries.push_back({fitLabel(quickExtractToLabel(selection.front())), kQuickExtractTo, false});
    }
    for (const StoredPreset& preset : presets)
        entries.push_back(presetEntry(preset));
    return entries;
}

}
