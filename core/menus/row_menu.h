#pragma once

#include "core/menus/menu_model.h"

#include <string>
#include <vector>

namespace quillon {
class JobList;
}

namespace quillon::menus {

// The menu of a right click on the job list for the rows' selection and
// states as they are now; `history` is listed as given (trimmed by the
// caller while the list is idle). Folders and files that no longer exist
// are left out.
MenuModel RowMenu(JobList& list, const std::vector<std::string>& history);

// A right click on `row` (-1 outside the rows): an unselected row becomes
// the only selected one, or is added to the selection with Ctrl held.
void RightClickSelection(JobList& list, int row, bool control);

}
