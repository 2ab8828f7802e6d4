#pragma once

#include "core/job_list/list_item.h"

#include <cstddef>
#include <string_view>

namespace quillon {

// The files a row can start when it ends All OK, in the form of the
// comma-list test: each extension followed by a comma.
inline constexpr std::string_view kRunTypes = "exe,msi,mkv,mp4,avi,mpg,mpeg,vob,divx,mov,rm,wmv,m2ts,flv,";

inline constexpr std::size_t kMostRunFiles = 20;

// A file the extraction of the current row (null when there is none) has
// written: recorded in the row's runFiles when its extension passes the
// run-type list and fewer than 20 files are recorded.
void AddRunFile(CListItem* currentRow, std::string_view path);

}
