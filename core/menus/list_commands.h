#pragma once

namespace quillon {
class JobList;
}

namespace quillon::menus {

// The list commands the menus call that the buttons and keys do not. Each
// acts on the pending rows only (after the row being processed).

// Clears every row's `selected` flag.
void DeselectEveryRow(JobList& list);
// Every selected pending row becomes a skipped row ("Skip").
void SkipPendingSelection(JobList& list);
// Every selected pending row is reset and gets the preset; nothing for an
// index that names no preset.
void SetPresetOnPendingSelection(JobList& list, int preset);
// A row with a preset loses it and is reset.
void ClearPresetOfRow(JobList& list, int row);
// Every pending row that finished All OK is removed; true when the list is
// now empty.
bool RemoveSuccessfulRows(JobList& list);

}
