#pragma once

#include "tools/batch/batch_options.h"

#include <atomic>

namespace quillon::batch {

// The time each line of the watch begins with: "2026-12-14 20:31:07 ".
std::string TimeStamp();

// Watches the folder of --watch until the flag is set (Ctrl+C, SIGTERM),
// then returns 0; a row under way is stopped first, never a cleanup.
int WatchFolderUntilStopped(const BatchOptions& options, const std::atomic<bool>& stop);

}
