#pragma once

#include "core/job_list/list_editing.h"
#include "core/taskbar_overlay.h"

#include <optional>

namespace quillon {

class JobList;

// The main window's Remove and Reset buttons and its Del and Ctrl+R keys.
enum class ListCommand { RemoveButton, DeleteKey, ResetButton, ResetKey };

// Carries out a button or key on the rows. None acts during a run; the
// buttons take every row when RemoveAll or ResetAll is on, the keys the
// selected rows.
RowsChanged RunListCommand(ListCommand command, JobList& list);

// The taskbar badge after an edit: untouched when no row was removed or
// reset; cleared while the list is idle, since the last run's result no
// longer describes it; during a run, the count of rows still waiting.
std::optional<TaskbarOverlay> OverlayAfterEdit(const RowsChanged& changed, bool idle);

}
