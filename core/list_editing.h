#pragma once

namespace quillon {

class JobList;

// The list commands of the main window's buttons and keys. Only pending rows
// (after the one being processed) are removed or reset.
void SelectAll(JobList& list);
// The rows left no row: the information window is cleared by the caller.
bool RemoveSelected(JobList& list);
bool RemoveEveryRow(JobList& list);
void ResetSelected(JobList& list);
void ResetEveryRow(JobList& list);

}
