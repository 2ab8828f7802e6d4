#pragma once

#include "settings/presets.h"
#include "settings/row_options.h"

#include <optional>
#include <string>
#include <vector>

namespace quillon {
class JobList;
}

namespace quillon::presets {

// The preset manager without its window. Its list shows one line per
// preset, so after a fill a line's index is its preset's position.
class PresetManager {
public:
    PresetManager(std::vector<settings::CPresets>& presets, settings::PresetReferences& rows)
        : presets_(presets), rows_(rows)
    {
    }

    // The lines of the list. A preset whose name is empty or too long is
    // taken out of the list for good.
    std::vector<std::string> fill();

    // The message that refuses "New" when the list is full; none otherwise.
    std::optional<std::string> refuseNew() const;

    // The position of the first preset named exactly `line`, -1 for none.
    int positionOf(const std::string& line) const;

    // Rows attached to the preset lose it, then it is removed.
    void remove(int position);

    // The line selected after moving line `line` one place; none when the
    // move is not possible (no selection, or already at that end).
    std::optional<int> moveUp(int line);
    std::optional<int> moveDown(int line);

private:
    std::vector<settings::CPresets>& presets_;
    settings::PresetReferences& rows_;
};

// "No preset selected": Edit and Delete without a selected line.
extern const char kNoPresetSelected[];

// The job list as removing a preset sees it.
class JobListPresetReferences : public settings::PresetReferences {
public:
    explicit JobListPresetReferences(JobList& list) : list_(list) {}
    int rowCount() const override;
    int presetIndexOf(int row) const override;
    void clearPreset(int row) override;
    void redrawList() override;

private:
    JobList& list_;
};

}
