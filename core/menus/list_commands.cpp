/*
 * Applies menu commands to the rows of a job list and tells its view what to redraw. Loops that
 * must spare the row being processed and those before it start at currentRow + 1.
 */
#include "core/menus/list_commands.h"

#include "core/job_list.h"
#include "settings/presets.h"

namespace quillon::menus {

namespace {

void ResetListedRow(JobList& list, int row)
{
    list.rowAt(row)->ResetRow();
    list.view().redrawRow(row);
}

}

void DeselectEveryRow(JobList& list)
{
    for (int i = 0; i < list.rowCount(); ++i)
        list.rowAt(i)->selected = false;
    list.view().selectionChanged();
}

void SkipPendingSelection(JobList& list)
{
    for (int i = list.currentRow() + 1; i < list.rowCount(); ++i) {
        CListItem& row = *list.rowAt(i);
        if (!row.selected)
            continue;
        // The text is set along with the state, as changing the state does not alter statusText.
        row.state = StateSkipped;
        row.statusText = "Skip";
        list.view().redrawRow(i);
    }
}

void SetPresetOnPendingSelection(JobList& list, int preset)
{
    // Checked before the loop, so an index that names no preset leaves every row's results in
    // place.
    if (!settings::PresetAt(list.settings().presets, preset))
        return;
    for (int i = list.currentRow() + 1; i < list.rowCount(); ++i) {
        if (!list.rowAt(i)->selected)
            continue;
        ResetListedRow(list, i);
        list.rowAt(i)->presetIndex = preset;
    }
}

void ClearPresetOfRow(JobList& list, int row)
{
    CListItem* item = list.rowAt(row);
    // A row without a preset keeps its results; only a real change resets it.
    if (!item || item->presetIndex < 0)
        return;
    item->presetIndex = -1;
    ResetListedRow(list, row);
}

bool RemoveSuccessfulRows(JobList& list)
{
    bool removed = false;
    // If rows 3 and 4 both succeeded, removing row 3 moves row 4 to index 3, so the index must not
    // advance then.
    for (int i = list.currentRow() + 1; i < list.rowCount();) {
        if (list.rowAt(i)->state == StateAllOk) {
            list.rowAt(i)->selected = false;
            list.RemoveRowAt(i);
            removed = true;
        } else {
            ++i;
        }
    }
    list.view().selectionChanged();
    return removed && list.rowCount() == 0;
}

}
