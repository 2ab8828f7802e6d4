#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillon {

// The CRC-32 of RAR headers, SFV lists and PAR2 blocks (the zlib
// polynomial), continued from `crc` (0 to start). zlib's, which is several
// times faster than a byte table.
std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size);

inline std::uint32_t Crc32(std::string_view bytes)
{
    return Crc32(0, bytes.data(), bytes.size());
}

}
