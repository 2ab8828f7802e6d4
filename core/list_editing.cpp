/*
 * Carries out selection, removal and reset on a job list, telling its view about the changes. Both
 * removal commands go through RemoveRow, whose refusal tells their loops that a row has to stay.
 */
#include "core/list_editing.h"

#include "core/job_list.h"

namespace quillon {

namespace {

bool RemoveRow(JobList& list, int index)
{
    // With currentRow 2, rows 0 to 2 stay and row 3 may go.
    if (index <= list.currentRow())
        return false;
    list.rowAt(index)->selected = false;
    list.RemoveRowAt(index);
    return true;
}

void ResetRowOfList(JobList& list, int index)
{
    list.rowAt(index)->ResetRow();
    list.view().redrawRow(index);
}

}

void SelectAll(JobList& list)
{
    for (int i = 0; i < list.rowCount(); ++i)
        list.rowAt(i)->selected = true;
    list.view().selectionChanged();
}

bool RemoveSelected(JobList& list)
{
    bool removed = false;
    // The index advances only past a row that stays, since a removal brings the next row to the
    // same index.
    for (int i = 0; i < list.rowCount();) {
        if (list.rowAt(i)->selected && RemoveRow(list, i))
            removed = true;
        else
            ++i;
    }
    list.view().selectionChanged();
    return removed && list.rowCount() == 0;
}

bool RemoveEveryRow(JobList& list)
{
    // Remembered so that a list that was empty from the start does not report having been emptied.
    const bool any = list.rowCount() > 0;
    while (list.rowCount() > 0 && RemoveRow(list, 0)) {
    }
    list.view().selectionChanged();
    return any && list.rowCount() == 0;
}

void ResetSelected(JobList& list)
{
    for (int i = list.currentRow() + 1; i < list.rowCount(); ++i) {
        if (list.rowAt(i)->selected)
            ResetRowOfList(list, i);
    }
}

void ResetEveryRow(JobList& list)
{
    for (int i = 0; i < list.rowCount(); ++i)
        ResetRowOfList(list, i);
}

}
