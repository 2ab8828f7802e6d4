/*
 * Multiplies the blocks open to unprivileged users by the fragment size, the unit in which statvfs
 * counts them.
 */
#include "platform/free_space.h"

#include <limits>
#include <string>

#include <sys/statvfs.h>

namespace quillon::platform {

std::optional<std::uint64_t> FreeSpaceOf(std::string_view folder)
{
    struct statvfs volume{};
    if (::statvfs(std::string(folder).c_str(), &volume) != 0)
        return std::nullopt;
    const std::uint64_t blocks = volume.f_bavail, blockBytes = volume.f_frsize;
    // A product past 64 bits is capped at the largest value instead of wrapping round.
    if (blockBytes != 0 && blocks > std::numeric_limits<std::uint64_t>::max() / blockBytes)
        return std::numeric_limits<std::uint64_t>::max();
    return blocks * blockBytes;
}

}
