#pragma once

namespace quillon {

class JobList;

namespace settings {
struct SettingsRecord;
}

// The commands that change the job list as a whole. Commands on selected
// rows touch only pending rows (after the one being processed); moving rows
// and the header check boxes act only while the list is idle. The caller
// refreshes the tray summary and the taskbar overlay.
void SelectAll(JobList& list);
void DeselectAll(JobList& list);

// What an edit did to the rows. A list left empty clears the information
// window; the rows removed or reset decide the taskbar badge.
struct RowsChanged {
    int removed = 0;
    int reset = 0;
    bool emptied = false;

    bool operator==(const RowsChanged&) const = default;
};

RowsChanged RemoveSelected(JobList& list);
RowsChanged RemoveEveryRow(JobList& list);
RowsChanged RemoveSuccessful(JobList& list);

RowsChanged ResetSelected(JobList& list);
RowsChanged ResetEveryRow(JobList& list);
// Skipped rows are passed over by the driver until they are reset.
void SkipSelected(JobList& list);
// Nothing unless the index names a preset; the rows are reset with it.
RowsChanged SetPresetOnSelection(JobList& list, int presetIndex);
void ClearRowPreset(JobList& list, int index);

// A block of selected rows moves as a whole; one at an end stays there.
void MoveToTop(JobList& list);
void MoveUp(JobList& list);
void MoveDown(JobList& list);
void MoveToBottom(JobList& list);

// The selected rows dragged from `dragStart` and dropped on `hover` (-1:
// below the last row, they go to the end). The row dropped on keeps its
// place; the others go right after it, or right before it when it lies above
// the row the drag began on.
void DropRows(JobList& list, int dragStart, int hover);

// The check boxes in the Test and Cleanup headers: flip the default of new
// rows and apply it to every waiting row that may take it.
void ToggleTestAll(JobList& list, settings::SettingsRecord& settings);
void ToggleCleanupAll(JobList& list, settings::SettingsRecord& settings);

}
