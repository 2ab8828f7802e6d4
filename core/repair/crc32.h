#pragma once

#include <cstddef>
#include <cstdint>

namespace quillon::repair {

// The CRC-32 of SFV lists and PAR2 blocks (the zlib polynomial), continued
// from `crc` (0 to start).
std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size);

}
