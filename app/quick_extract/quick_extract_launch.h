#pragma once

#include <string>

namespace quillon::app {

// A quick extraction of the list file's first archive, in a window of its
// own; the exit code of the process.
int RunQuickExtraction(const std::string& keyword, const std::string& listFile);

}
