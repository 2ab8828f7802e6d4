#pragma once

#include "core/job_list/job_list.h"
#include "settings/settings_record.h"

#include <vector>

namespace quillon {

inline constexpr int kAllRowsOfTheRun = -1;

// "&Delete remaining" of the cleanup report window, for the shown row or,
// with kAllRowsOfTheRun, for every row of the last run: retries the files and
// folders of the cleanup reports of rows that ended "Cleanup failed", with
// the same care as cleanup (never a link, never a non-empty folder). A row
// whose report empties becomes All OK. Returns the indices of those rows, for
// the caller to redraw.
std::vector<int> DeleteRemaining(JobList& list, int shownRow, const settings::SettingsRecord& settings);

}
