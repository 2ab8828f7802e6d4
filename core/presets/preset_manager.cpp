/*
 * Keeps the preset list in step with the lines shown for it and with the job rows that refer to
 * presets by position. The manager reaches those rows only through an interface; the class at the
 * end implements it on the job list, redrawing a row when its preset is taken away.
 */
#include "core/presets/preset_manager.h"

#include "core/job_list/job_list.h"
#include "core/presets/preset_names.h"

namespace quillon::presets {

const char kNoPresetSelected[] = "No preset selected";

std::vector<std::string> PresetManager::fill()
{
    std::vector<std::string> lines;
    // The index moves on only past a kept preset, since a removal brings the next one to the same
    // index: when position 1 of 0 to 2 is removed, the old 2 is tested next, at 1.
    for (std::size_t i = 0; i < presets_.size();) {
        const std::string& name = presets_[i].Name;
        if (name.empty() || NameLength(name) > kMaxNameLength) {
            settings::RemovePreset(presets_, static_cast<int>(i));
            continue;
        }
        lines.push_back(name);
        ++i;
    }
    return lines;
}

std::optional<std::string> PresetManager::refuseNew() const
{
    if (presets_.size() < static_cast<std::size_t>(settings::kMaxPresets))
        return std::nullopt;
    return "No more than " + std::to_string(settings::kMaxPresets) +
           " presets allowed.\r\nPlease edit or delete an existing preset.";
}

int PresetManager::positionOf(const std::string& line) const
{
    for (std::size_t i = 0; i < presets_.size(); ++i) {
        if (presets_[i].Name == line)
            return static_cast<int>(i);
    }
    return -1;
}

void PresetManager::remove(int position)
{
    if (!settings::PresetAt(presets_, position))
        return;
    // The rows are cleared first, while the position still names the preset they refer to.
    settings::ClearPresetReferences(rows_, position);
    settings::RemovePreset(presets_, position);
}

std::optional<int> PresetManager::moveUp(int line)
{
    if (!settings::MovePresetUp(presets_, line))
        return std::nullopt;
    return line - 1;
}

std::optional<int> PresetManager::moveDown(int line)
{
    if (!settings::MovePresetDown(presets_, line))
        return std::nullopt;
    return line + 1;
}

int JobListPresetReferences::rowCount() const
{
    return list_.rowCount();
}

int JobListPresetReferences::presetIndexOf(int row) const
{
    const CListItem* item = list_.rowAt(row);
    // A row that does not exist reads like one without a preset: both give -1.
    return item ? item->presetIndex : -1;
}

void JobListPresetReferences::clearPreset(int row)
{
    if (CListItem* item = list_.rowAt(row)) {
        item->presetIndex = -1;
        list_.view().redrawRow(row);
    }
}

void JobListPresetReferences::redrawList()
{
    for (int row = 0; row < list_.rowCount(); ++row)
        list_.view().redrawRow(row);
}

}
