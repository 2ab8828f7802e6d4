#pragma once

#include "core/display/job_list_cells.h"

#include <optional>
#include <string>
#include <vector>

namespace quillon {

class JobList;

// The texts a column is fitted to: every row's name, status or extract-to
// folder, and the preset names of the rows that use one.
std::vector<std::string> ColumnFitTexts(JobList& list, ColumnRole role);

// What the header knows of a column for fitting it.
struct HeaderMeasure {
    std::optional<int> titleWidth;  // none when the header's text cannot be read
    int margin = 0;                 // the header's bitmap margin, as the header places its pictures
};

// A column's fitted width from its widest text (0 when there is none).
int FittedColumnWidth(ColumnRole role, int widestText, const HeaderMeasure& header);

// The narrowest a user may drag a column: the check-box columns keep room
// for their header box.
int MinimumColumnWidth(ColumnRole role, bool oldThemedHeader);

// Older systems draw a themed header's picture this much further right.
inline constexpr int kOldThemedHeaderExtra = 7;

}
