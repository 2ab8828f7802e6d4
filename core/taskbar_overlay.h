#pragma once

namespace quillon {

// What the badge on the taskbar button shows.
enum class TaskbarOverlay {
    Clear,         // nothing
    PendingCount,  // how many rows still wait, during a run
    Result,        // how the last run ended
};

}
