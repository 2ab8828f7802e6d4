#pragma once

#include "core/report_info.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

// "Not enough free space in <folder>: needs X, has Y", the sizes as
// ByteSizeText gives them, or to the byte where that shows them equal.
std::string NotEnoughSpaceText(std::string_view folder, std::uint64_t needs, std::uint64_t has);

// Called once for each archive before it is extracted into `folder`: the
// error entry about `archive` when the unpacked bytes its headers declare do
// not fit the free space of the folder's volume, so that nothing is written;
// nothing when they fit or the system cannot tell. A header that declares
// less than it holds is caught later, by the write that fails.
std::optional<ReportInfo> CheckFreeSpace(const std::string& archive, const std::string& folder,
    std::uint64_t declaredBytes);

}
