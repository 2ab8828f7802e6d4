#include "settings/presets.h"

#include "settings/stored_list.h"

#include <utility>

namespace quillon::settings {
namespace {

std::string presetKey(int position) { return "Presets\\Preset" + std::to_string(position); }

bool validPosition(const std::vector<CPresets>& presets, int position)
{
    return position >= 0 && static_cast<size_t>(position) < presets.size();
}

void exchangeCleanupAndKeepFlags(CRegStore& store, CPresets& preset)
{
    store.ExchangeDword("CleanUp", preset.CleanUp);
    store.ExchangeDword("Covers", preset.Covers);
    store.ExchangeDword("MainFolder", preset.MainFolder);
    store.ExchangeDword("NFO", preset.NFO);
}

void exchangeTargetAndRest(CRegStore& store, CPresets& preset)
{
    store.ExchangeString("OutputPath", preset.OutputPath);
    store.ExchangeDword("OutputToInput", preset.OutputToInput);
    store.ExchangeDword("Sample", preset.Sample);
    store.ExchangeDword("Subs", preset.Subs);
    store.ExchangeDword("Test", preset.Test);
    store.ExchangeDword("Run", preset.Run);
    store.ExchangeDword("ShowInExplorer", preset.ShowInExplorer);
    store.ExchangeDword("Repair", preset.Repair);
    store.ExchangeDword("Nested", preset.Nested);
}

}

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
    if (!validPosition(presets, position) || position == 0)
        return false;
    std::swap(presets[static_cast<size_t>(position)], presets[static_cast<size_t>(position - 1)]);
    return true;
}

bool MovePresetDown(std::vector<CPresets>& presets, int position)
{
    return validPosition(presets, position + 1) && MovePresetUp(presets, position + 1);
}

void LoadPresets(CRegStore& store, std::vector<CPresets>& presets)
{
    presets.clear();
    const int size = StoredListSize(store);
    for (int i = 1; i <= size; ++i) {
        store.SetSection(presetKey(i));
        CPresets preset;
        if (store.ExchangeString("Name", preset.Name) != 0 || preset.Name.empty())
            continue;
        exchangeCleanupAndKeepFlags(store, preset);
        exchangeTargetAndRest(store, preset);
        presets.push_back(std::move(preset));
    }
}

void SavePresets(platform::Registry& registry, const std::vector<CPresets>& presets)
{
    CRegStore store(registry, CRegStore::Mode::Write);
    store.SetSection("Presets");
    int32_t size = static_cast<int32_t>(presets.size());
    store.ExchangeDword("Size", size);
    for (int i = 1; i <= size; ++i) {
        CPresets preset = presets[static_cast<size_t>(i - 1)];
        store.SetSection(presetKey(i));
        exchangeCleanupAndKeepFlags(store, preset);
        store.ExchangeString("Name", preset.Name);
        exchangeTargetAndRest(store, preset);
    }
    for (int j = size + 1; j <= kMaxPresets; ++j)
        store.DeleteKey(presetKey(j));
}

}
