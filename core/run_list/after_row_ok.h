#pragma once

#include "core/job_list/list_item.h"
#include "settings/settings_record.h"

#include <string>

namespace quillon {

// What a row that ended All OK asks for; an empty path asks for nothing.
struct AfterRowOkActions {
    std::string select;  // shown selected in the file manager
    std::string run;     // opened with its associated program
};

// Only a row with a valid preset that does not test shows or runs anything:
// it shows the first file it extracted when the preset's ShowInExplorer is
// on, and runs its first run file when the preset's Run is on, the row
// recorded one, and the row is the first of the list or
// PresetRunAppliesOnlyToLast is off.
AfterRowOkActions ResultActions(const CListItem& row, int rowIndex, const std::string& firstOutput,
                                const settings::SettingsRecord& settings);

// The driver's step for the current row that has ended All OK: shows the
// result, then runs it, as ResultActions decides.
void AfterRowOk(const CListItem& row, int rowIndex, const std::string& firstOutput,
                const settings::SettingsRecord& settings);

}
