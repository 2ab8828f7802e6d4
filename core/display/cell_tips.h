#pragma once

#include "core/display/job_list_cells.h"

#include <functional>
#include <string>
#include <string_view>

namespace quillon {

class JobList;

inline constexpr const char* kTestCellTip = "Test only";
inline constexpr const char* kCleanupCellTip = "Delete processed files and folders";
inline constexpr const char* kTestHeaderTip = "Set/Remove test on all";
inline constexpr const char* kCleanupHeaderTip = "Set/Remove cleanup on all";

// Where the pointer rests over a cell of the job list.
struct CellPointer {
    int row;
    ColumnRole role;
    int columnWidth;
    bool onPicture;  // over the cell's check-box picture
};

// The tooltip of a cell, empty for none: a text cell's text when it does not
// fit its column, the check boxes' fixed tips while the list is idle. Off
// with `ShowTooltips`.
std::string CellTip(JobList& list, const CellPointer& pointer, const std::function<int(std::string_view)>& textWidth);

// A tip is at most 199 characters: a longer one keeps its first 196 and "...".
std::string CutTip(std::string_view tip);

}
