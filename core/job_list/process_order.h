#pragma once

#include "core/rows/file_information.h"

#include <vector>

namespace quillon {

// The order the engine works through `processList`: RAR entries first, then
// ZIP entries, each group in byte order of the paths, then the extras in
// the order found, where a sample moves behind an .nfo or cover entry that
// directly follows it.
void SortProcessList(std::vector<CFileInformation>& processList);

}
