#pragma once

namespace quillon {

// Kinds of the entries of a row's cleanup report.
inline constexpr int CleanupRemaining = 1;    // a file the examination did not recognise
inline constexpr int CleanupFileFailed = 2;   // a file that failed to open or to be deleted
inline constexpr int CleanupFolderFailed = 3; // a folder that failed to be removed

}
