#pragma once

#include "core/job_list/list_item.h"
#include "tools/batch/batch_options.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace quillon::batch {

// Adds the paths as one drop, with the command line's options on every row,
// and processes them; Ctrl+C (the flag) stops the run. Each row is handed to
// `onRow` once the run has ended. False when no path became a row.
struct JobRunSettings {
    bool tellUnreadablePasswords = true;
    // Information lines and the progress line are left out.
    bool quiet = false;
    // Put before each information line (the watch's time).
    std::function<std::string()> linePrefix;
};
bool RunJobs(const BatchOptions& options, const std::vector<std::string>& paths, const JobRunSettings& run,
             const std::atomic<bool>& interrupted, const std::function<void(const CListItem&)>& onRow);

// The lines a row's result shows: "path: status", then its error and cleanup
// entries, indented.
std::vector<std::string> ResultLines(const CListItem& row);

// The exit code a row's result asks for: 0 All OK, 1 failed, 2 only cleanup
// failed, 3 stopped; the run takes the first of 3, 1, 2 that any row asks for.
int ExitCodeFor(const CListItem& row);
int CombinedExitCode(int a, int b);

}
