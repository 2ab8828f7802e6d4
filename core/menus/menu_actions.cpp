/*
 * Carries out the command chosen from a menu on the list, the settings or the host. CarryOut picks
 * the branch by the item's action; the extract-to commands gather the selected pending rows, reset
 * each one and then give it its new target. Row changes are collected in a RowsChanged, which is
 * returned to the caller and decides whether the host hears that the list was emptied.
 */
#include "core/menus/menu_actions.h"

#include "core/job_list/job_list.h"
#include "core/job_list/list_editing.h"
#include "core/rows/path_names.h"
#include "settings/history.h"

#include <vector>

namespace quillon::menus {

namespace {

// The result is a snapshot of indexes, valid only while no row is removed or moved. The loops over
// it reset rows and change their options, which keeps the indexes right.
std::vector<int> PendingSelection(const JobList& list)
{
    std::vector<int> rows;
    for (int i = list.currentRow() + 1; i < list.rowCount(); ++i) {
        if (list.rowAt(i)->selected)
            rows.push_back(i);
    }
    return rows;
}

// A row's extract-to choice starts it afresh without the preset that chose
// for it.
void PrepareForNewTarget(JobList& list, int row)
{
    // ResetRow keeps presetIndex, so the preset is cleared separately; if it stayed, its own
    // output folder would win over the one chosen here.
    list.rowAt(row)->ResetRow();
    list.view().redrawRow(row);
    ClearRowPreset(list, row);
}

RowsChanged ExtractSelectionTo(JobList& list, settings::SettingsRecord& settings, const std::string& folder)
{
    RowsChanged changed;
    for (int row : PendingSelection(list)) {
        ++changed.reset;
        PrepareForNewTarget(list, row);
        list.SetExtractTo(row, folder);
        // Needed besides the folder: while sameFolder is true, the row's extractTo is ignored.
        list.rowAt(row)->sameFolder = false;
    }
    // The setting and the history are updated even when no pending row is selected, so the choice
    // still counts for later.
    settings.OutputToInput = 0;
    settings::AddToHistory(settings.history, folder, [](const std::string& path) { return IsFolder(path); });
    return changed;
}

RowsChanged ExtractSelectionToSameFolder(JobList& list, settings::SettingsRecord& settings)
{
    RowsChanged changed;
    for (int row : PendingSelection(list)) {
        ++changed.reset;
        PrepareForNewTarget(list, row);
        list.rowAt(row)->sameFolder = true;
        // PrepareForNewTarget asked for its redraw before sameFolder changed, so the row is
        // redrawn once more.
        list.view().redrawRow(row);
    }
    settings.OutputToInput = 1;
    return changed;
}

}

RowsChanged CarryOut(const RCM_Item& item, JobList& list, settings::SettingsRecord& settings, MenuActionHost& host)
{
    RowsChanged changed;
    switch (item.action) {
    case action::kSetPreset: changed = SetPresetOnSelection(list, item.parameter); break;
    case action::kClearPreset:
        // Rows without a preset are reset and counted too: two selected pending rows, one with a
        // preset, give a reset count of 2.
        for (int row : PendingSelection(list)) {
            PrepareForNewTarget(list, row);
            ++changed.reset;
        }
        break;
    case action::kOpenFolder: host.openFolder(item.text); break;
    case action::kReset: changed = ResetSelected(list); break;
    case action::kSelectAll: SelectAll(list); break;
    case action::kRemoveSelected: changed = RemoveSelected(list); break;
    case action::kSkip: SkipSelected(list); break;
    case action::kSameFolder: changed = ExtractSelectionToSameFolder(list, settings); break;
    case action::kBrowse: {
        // The picker opens at the first history entry, or gets an empty start when there is none.
        const std::string start = settings.history.empty() ? std::string() : settings.history.front();
        // No folder picked means no change at all: rows, settings and history stay as they were.
        if (const std::optional<std::string> folder = host.pickFolder(start))
            changed = ExtractSelectionTo(list, settings, *folder);
        break;
    }
    case action::kHistoryFolder: changed = ExtractSelectionTo(list, settings, item.text); break;
    case action::kClearHistory: settings::ClearHistory(settings.history); break;
    case action::kRunFile: host.runFile(item.text); break;
    case action::kCleanupReport: host.showCleanupReport(item.parameter); break;
    case action::kErrorReport: host.showErrorReport(item.parameter); break;
    case action::kRemoveSuccessful: changed = RemoveSuccessful(list); break;
    default: break;
    }
    if (changed.emptied)
        host.listEmptied();
    return changed;
}

bool ChangesRows(const RCM_Item& item)
{
    // This judges the kind of command, not its outcome: browsing counts even if the picker is then
    // cancelled, while selecting rows or clearing the history does not.
    switch (item.action) {
    case action::kSetPreset:
    case action::kClearPreset:
    case action::kReset:
    case action::kRemoveSelected:
    case action::kSkip:
    case action::kSameFolder:
    case action::kBrowse:
    case action::kHistoryFolder:
    case action::kRemoveSuccessful:
        return true;
    default:
        return false;
    }
}

}
