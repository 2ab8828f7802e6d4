/*
 * Edits the preset list in memory and moves it to and from one registry section per preset. The
 * same exchange helpers serve loading and saving, since the store's mode decides the direction, so
 * a field added to a helper is handled both ways. The list operations check the position before
 * they touch the vector.
 */
#include "settings/presets.h"

#include "protocol/registry_names.h"
#include "settings/stored_list.h"

#include <utility>

namespace quillon::settings {
namespace {

namespace value = protocol::preset_value;

// The sign is tested before the cast, which would turn -1 into a huge index.
bool validPosition(const std::vector<CPresets>& presets, int position)
{
    return position >= 0 && static_cast<size_t>(position) < presets.size();
}

// When reading, a value that is missing or of the wrong type leaves its field alone, so the
// defaults of `CPresets` stand. The results are ignored for that reason.
void exchangeCleanupAndKeepFlags(CRegStore& store, CPresets& preset)
{
    store.ExchangeDword(value::kCleanUp, preset.CleanUp);
    store.ExchangeDword(value::kCovers, preset.Covers);
    store.ExchangeDword(value::kMainFolder, preset.MainFolder);
    store.ExchangeDword(value::kNfo, preset.NFO);
}

void exchangeTargetAndRest(CRegStore& store, CPresets& preset)
{
    store.ExchangeString(value::kOutputPath, preset.OutputPath);
    store.ExchangeDword(value::kOutputToInput, preset.OutputToInput);
    store.ExchangeDword(value::kSample, preset.Sample);
    store.ExchangeDword(value::kSubs, preset.Subs);
    store.ExchangeDword(value::kTest, preset.Test);
    store.ExchangeDword(value::kRun, preset.Run);
    store.ExchangeDword(value::kShowInExplorer, preset.ShowInExplorer);
    store.ExchangeDword(value::kRepair, preset.Repair);
    store.ExchangeDword(value::kNested, preset.Nested);
}

}

// The pointer refers into `presets`, so it does not outlast a change that moves or removes
// elements.
const CPresets* PresetAt(const std::vector<CPresets>& presets, int index)
{
    return validPosition(presets, index) ? &presets[static_cast<size_t>(index)] : nullptr;
}

void AppendPreset(std::vector<CPresets>& presets, const CPresets& preset) { presets.push_back(preset); }

bool ReplacePreset(std::vector<CPresets>& presets, int position, const CPresets& preset)
{
    if (!validPosition(presets, position))
        return false;
    presets[static_cast<size_t>(position)] = preset;
    return true;
}

bool RemovePreset(std::vector<CPresets>& presets, int position)
{
    if (!validPosition(presets, position))
        return false;
    presets.erase(presets.begin() + position);
    return true;
}

bool MovePresetUp(std::vector<CPresets>& presets, int position)
{
    // Position 0 is valid but has no neighbour above to swap with.
    if (!validPosition(presets, position) || position == 0)
        return false;
    std::swap(presets[static_cast<size_t>(position)], presets[static_cast<size_t>(position - 1)]);
    return true;
}

bool MovePresetDown(std::vector<CPresets>& presets, int position)
{
    // Moving down is moving the next preset up: with three presets, position 1 swaps 2 and 1.
    // Position 2 fails because 3 is outside the list, and -1 fails because `MovePresetUp` refuses
    // 0.
    return validPosition(presets, position + 1) && MovePresetUp(presets, position + 1);
}

void LoadPresets(CRegStore& store, std::vector<CPresets>& presets)
{
    presets.clear();
    const int size = StoredListSize(store);
    for (int i = 1; i <= size; ++i) {
        store.SetSection(protocol::PresetSection(i));
        // Built anew on each turn, so a value missing from one preset is not filled from the one
        // before.
        CPresets preset;
        // The name is read first, so a nameless entry is dropped before its other values are read.
        if (store.ExchangeString(value::kName, preset.Name) != 0 || preset.Name.empty())
            continue;
        exchangeCleanupAndKeepFlags(store, preset);
        exchangeTargetAndRest(store, preset);
        presets.push_back(std::move(preset));
    }
}

void SavePresets(platform::Registry& registry, const std::vector<CPresets>& presets)
{
    CRegStore store(registry, CRegStore::Mode::Write);
    // The size belongs to the list's own section, so it is written before the loop switches to the
    // section of each preset.
    store.SetSection(protocol::kPresetsSection);
    const int size = WriteStoredListSize(store, presets.size());
    for (int i = 1; i <= size; ++i) {
        // The exchange calls take non-const references, so they are given a copy of the const
        // list's entry.
        CPresets preset = presets[static_cast<size_t>(i - 1)];
        store.SetSection(protocol::PresetSection(i));
        exchangeCleanupAndKeepFlags(store, preset);
        store.ExchangeString(value::kName, preset.Name);
        exchangeTargetAndRest(store, preset);
    }
    // With three presets this deletes 4 up to the limit. Results are ignored, so numbers that were
    // never stored do no harm, and a list at or above the limit deletes nothing.
    for (int j = size + 1; j <= kMaxPresets; ++j)
        store.DeleteKey(protocol::PresetSection(j));
}

}
