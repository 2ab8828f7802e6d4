#pragma once

#include <string>

namespace quillon::app {

// A quick extraction of the list file's first archive, in a window of its
// own, followed by the compact error or cleanup report; the exit code of the
// process: 0 when the window ended with OK, 1 for Cancel.
int RunQuickExtraction(const std::string& keyword, const std::string& listFile);

}
