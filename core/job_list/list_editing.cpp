/*
 * Applies edits to many rows of the job list at once: selecting, removing, resetting, skipping,
 * moving and re-flagging. Edits allowed during a run reach only rows behind the current one,
 * either through IsPending or by starting at currentRow() + 1, while moves, drops and the two
 * toggles for all rows need an idle list. Moves take rows out as owned pointers and put them back,
 * or swap neighbours, with redrawing off until EndMove. Removals and most resets return their
 * counts in RowsChanged.
 */
#include "core/job_list/list_editing.h"

#include "core/job_list/job_list.h"
#include "settings/presets.h"
#include "settings/settings_record.h"

#include <memory>
#include <vector>

namespace quillon {

namespace {

constexpr const char* kSkipStatus = "Skip";

bool IsPending(const JobList& list, int index)
{
    // While idle, currentRow() is -1 and each row is pending; with row 2 of 5 running, only rows 3
    // and 4 are.
    return index > list.currentRow() && index < list.rowCount();
}

bool RemoveRow(JobList& list, int index)
{
    if (!IsPending(list, index))
        return false;
    list.rowAt(index)->selected = false;
    list.RemoveRowAt(index);
    return true;
}

// Removes the rows the test picks, walking from the first.
template <typename Picks>
RowsChanged RemoveRowsWhere(JobList& list, Picks picks)
{
    RowsChanged changed;
    for (int i = 0; i < list.rowCount();) {
        // A removal brings the next row to i, so i advances only when the row stays. A picked row
        // that RemoveRow refuses stays as well, which lets the walk end.
        if (picks(*list.rowAt(i)) && RemoveRow(list, i))
            ++changed.removed;
        else
            ++i;
    }
    list.view().selectionChanged();
    // True only when this call emptied the list, not when it was empty before.
    changed.emptied = changed.removed > 0 && list.rowCount() == 0;
    return changed;
}

void ResetRowOfList(JobList& list, int index)
{
    list.rowAt(index)->ResetRow();
    list.view().redrawRow(index);
}

// The view shows the rows' flags again after rows moved.
void EndMove(JobList& list)
{
    // Comes before setRedraw(true), which repaints, so the view has the new flags by then.
    list.view().selectionChanged();
    list.view().setRedraw(true);
}

std::vector<std::unique_ptr<CListItem>> TakeSelected(JobList& list, const CListItem* except = nullptr)
{
    std::vector<std::unique_ptr<CListItem>> taken;
    for (int i = 0; i < list.rowCount();) {
        const CListItem* row = list.rowAt(i);
        // The rows taken keep their list order. The excepted row stays even when selected, because
        // DropRows needs its target as a fixed mark.
        if (row->selected && row != except)
            taken.push_back(list.TakeRowAt(i));
        else
            ++i;
    }
    return taken;
}

int IndexOf(const JobList& list, const CListItem* row)
{
    for (int i = 0; i < list.rowCount(); ++i) {
        if (list.rowAt(i) == row)
            return i;
    }
    return -1;
}

}

void SelectAll(JobList& list)
{
    for (int i = 0; i < list.rowCount(); ++i)
        list.rowAt(i)->selected = true;
    list.view().selectionChanged();
}

void DeselectAll(JobList& list)
{
    for (int i = 0; i < list.rowCount(); ++i)
        list.rowAt(i)->selected = false;
    list.view().selectionChanged();
}

RowsChanged RemoveSelected(JobList& list)
{
    return RemoveRowsWhere(list, [](const CListItem& row) { return row.selected; });
}

RowsChanged RemoveEveryRow(JobList& list)
{
    RowsChanged changed;
    // Row 0 is taken until none is left. During a run row 0 is not pending, so nothing is removed.
    while (RemoveRow(list, 0))
        ++changed.removed;
    list.view().selectionChanged();
    changed.emptied = changed.removed > 0 && list.rowCount() == 0;
    return changed;
}

RowsChanged RemoveSuccessful(JobList& list)
{
    return RemoveRowsWhere(list, [](const CListItem& row) { return row.state == StateAllOk; });
}

RowsChanged ResetSelected(JobList& list)
{
    RowsChanged changed;
    for (int i = list.currentRow() + 1; i < list.rowCount(); ++i) {
        if (list.rowAt(i)->selected) {
            ResetRowOfList(list, i);
            ++changed.reset;
        }
    }
    return changed;
}

RowsChanged ResetEveryRow(JobList& list)
{
    RowsChanged changed;
    // Starts at row 0 without looking at currentRow(), so the caller must make sure that the list
    // is idle, as RunListCommand does.
    for (int i = 0; i < list.rowCount(); ++i) {
        ResetRowOfList(list, i);
        ++changed.reset;
    }
    return changed;
}

void SkipSelected(JobList& list)
{
    // Redrawing stays off so that many skipped rows lead to one repaint.
    list.view().setRedraw(false);
    for (int i = list.currentRow() + 1; i < list.rowCount(); ++i) {
        CListItem& row = *list.rowAt(i);
        if (!row.selected)
            continue;
        row.state = StateSkipped;
        row.statusText = kSkipStatus;
        list.view().redrawRow(i);
    }
    list.view().setRedraw(true);
}

RowsChanged SetPresetOnSelection(JobList& list, int presetIndex)
{
    RowsChanged changed;
    // An index that names no preset leaves the rows as they are, without a reset.
    if (!settings::PresetAt(list.settings().presets, presetIndex))
        return changed;
    for (int i = list.currentRow() + 1; i < list.rowCount(); ++i) {
        CListItem& row = *list.rowAt(i);
        if (!row.selected)
            continue;
        row.ResetRow();
        row.presetIndex = presetIndex;
        list.view().redrawRow(i);
        ++changed.reset;
    }
    return changed;
}

// Like every list command during a run, it leaves the rows the driver has
// come to alone: resetting the row being processed would undo its run.
void ClearRowPreset(JobList& list, int index)
{
    // A row already at -1 has no preset to clear and keeps its state.
    if (!IsPending(list, index) || list.rowAt(index)->presetIndex == -1)
        return;
    list.rowAt(index)->presetIndex = -1;
    ResetRowOfList(list, index);
}

void MoveToTop(JobList& list)
{
    if (!list.idle())
        return;
    list.view().setRedraw(false);
    std::vector<std::unique_ptr<CListItem>> taken = TakeSelected(list);
    // Each insert at 0 lands ahead of the one before, so the walk runs backwards to keep the
    // order: of A and B, B goes in first, then A.
    for (auto row = taken.rbegin(); row != taken.rend(); ++row) {
        list.InsertRowAt(0, std::move(*row));
        list.view().setFocusRow(0);
    }
    EndMove(list);
    if (list.rowCount() > 0)
        list.view().ensureVisible(0);
}

void MoveToBottom(JobList& list)
{
    if (!list.idle())
        return;
    list.view().setRedraw(false);
    for (std::unique_ptr<CListItem>& row : TakeSelected(list)) {
        // The count is read anew for each row, so every insert appends and the order holds.
        list.InsertRowAt(list.rowCount(), std::move(row));
        list.view().setFocusRow(list.rowCount() - 1);
    }
    EndMove(list);
    if (list.rowCount() > 0)
        list.view().ensureVisible(list.rowCount() - 1);
}

void MoveUp(JobList& list)
{
    if (!list.idle())
        return;
    list.view().setRedraw(false);
    // Going from the top moves a selected block as one: in A, b, c with b and c selected, the list
    // becomes b, A, c and then b, c, A. A selected block already at the top stays, as no
    // unselected row is above it.
    for (int i = 1; i < list.rowCount(); ++i) {
        if (list.rowAt(i)->selected && !list.rowAt(i - 1)->selected) {
            list.SwapRows(i, i - 1);
            list.view().setFocusRow(i - 1);
        }
    }
    EndMove(list);
}

void MoveDown(JobList& list)
{
    if (!list.idle())
        return;
    list.view().setRedraw(false);
    // Runs from the bottom, because going the other way would meet the row just moved again and
    // carry it to the end in one call.
    for (int i = list.rowCount() - 2; i >= 0; --i) {
        if (list.rowAt(i)->selected && !list.rowAt(i + 1)->selected) {
            list.SwapRows(i, i + 1);
            list.view().setFocusRow(i + 1);
        }
    }
    EndMove(list);
}

void DropRows(JobList& list, int dragStart, int hover)
{
    // Both rows are held by address, since their indexes shift when the selected rows are taken
    // out.
    const CListItem* started = list.rowAt(dragStart);
    CListItem* target = list.rowAt(hover);
    if (!list.idle() || !started)
        return;
    list.view().setRedraw(false);
    // Decided from the indexes before rows are taken out: a drop onto a higher row lands before
    // it, any other drop onto a row lands behind it.
    const bool above = target && hover < dragStart;
    if (target)
        target->dropHighlight = false;
    std::vector<std::unique_ptr<CListItem>> taken = TakeSelected(list, target);
    // Dragging row 0 onto row 3 leaves the target at index 2, so the insert starts at 3, right
    // behind it. Without a target the rows go to the end.
    int at = target ? IndexOf(list, target) + (above ? 0 : 1) : list.rowCount();
    for (std::unique_ptr<CListItem>& row : taken)
        list.InsertRowAt(at++, std::move(row));
    list.view().setFocusRow(IndexOf(list, started));
    EndMove(list);
}

void ToggleTestAll(JobList& list, settings::SettingsRecord& settings)
{
    if (!list.idle())
        return;
    // A value other than 1 counts as off and becomes 1.
    settings.TestForAll = settings.TestForAll == 1 ? 0 : 1;
    for (int i = 0; i < list.rowCount(); ++i) {
        CListItem& row = *list.rowAt(i);
        // Rows past waiting keep the flags they ran with.
        if (row.state != StateWaiting)
            continue;
        row.testOnly = settings.TestForAll == 1;
        if (row.testOnly)
            row.cleanup = false;
        list.view().redrawRow(i);
    }
}

void ToggleCleanupAll(JobList& list, settings::SettingsRecord& settings)
{
    if (!list.idle())
        return;
    settings.CleanupForAll = settings.CleanupForAll == 1 ? 0 : 1;
    for (int i = 0; i < list.rowCount(); ++i) {
        CListItem& row = *list.rowAt(i);
        // A row that only tests is passed over, so this cannot turn its cleanup on.
        if (row.state != StateWaiting || row.EffectiveTestOnly())
            continue;
        row.cleanup = settings.CleanupForAll == 1;
        list.view().redrawRow(i);
    }
}

}
