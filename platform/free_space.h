#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillon::platform {

// The bytes this user may still write on the volume that holds the folder
// (quotas and reserved blocks taken off); nothing when the system cannot
// tell, for a missing folder among others.
std::optional<std::uint64_t> FreeSpaceOf(std::string_view folder);

}
