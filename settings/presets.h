#pragma once

#include "platform/registry.h"
#include "protocol/commands.h"
#include "settings/reg_store.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillon::settings {

// A named bundle of a row's options with its extract-to target. A preset is
// known by its position in the list: rows, menus and the extension's
// commands all refer to positions.
struct CPresets {
    int32_t NFO = 0;
    int32_t Subs = 0;
    int32_t MainFolder = 0;
    int32_t CleanUp = 0;
    int32_t Sample = 0;
    int32_t Covers = 0;
    int32_t OutputToInput = 0;
    std::string OutputPath;
    std::string Name;
    int32_t Test = 0;
    int32_t Run = 0;
    int32_t ShowInExplorer = 0;
    // Verify and repair with the release's check files; a preset stored
    // before the option existed has no value and keeps it on.
    int32_t Repair = 1;
    // Extract nested archives; on for a preset stored before the option existed.
    int32_t Nested = 1;

    bool operator==(const CPresets&) const = default;
};

// The editor refuses a new preset beyond the number the commands can name;
// a longer stored list still loads whole.
using protocol::kMaxPresets;

// The preset at a 0-based index, or null when the index names none: every
// index outside the list counts as no preset.
const CPresets* PresetAt(const std::vector<CPresets>& presets, int index);

// List operations of the preset dialogs; positions are 0-based and a
// position outside the list (or a move past either end) changes nothing.
void AppendPreset(std::vector<CPresets>& presets, const CPresets& preset);
bool ReplacePreset(std::vector<CPresets>& presets, int position, const CPresets& preset);
bool RemovePreset(std::vector<CPresets>& presets, int position);
bool MovePresetUp(std::vector<CPresets>& presets, int position);
bool MovePresetDown(std::vector<CPresets>& presets, int position);

// Section `Presets` of a read pass: `Size`, then `Preset1`..`PresetSize`;
// an entry without a `Name` is dropped and the next one takes its place.
void LoadPresets(CRegStore& store, std::vector<CPresets>& presets);
// Its own write pass: `Size`, every preset, then deletes `Preset<Size+1>`
// up to `Preset20`.
void SavePresets(platform::Registry& registry, const std::vector<CPresets>& presets);

}
