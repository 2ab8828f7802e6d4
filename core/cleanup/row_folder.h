#pragma once

#include "core/job_list/list_item.h"

#include <string>
#include <string_view>

namespace quillon {

// The folder that holds the row's files: the row's path for a folder row,
// its parent folder for an archive row.
std::string RowFolder(const CListItem& row);

// Whether the path lies inside the folder and every folder between the two
// is a real folder, no link or junction, so a deletion at the path cannot
// reach elsewhere. The path itself is not examined; the folder itself passes.
bool ReachableWithoutLinks(std::string_view path, std::string_view folder);

}
