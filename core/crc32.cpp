/*
 * Feeds a buffer to zlib's crc32 in slices, carrying the checksum along.
 */
#include "core/crc32.h"

#include <algorithm>
#include <climits>
#include <zlib.h>

namespace quillon {

std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size)
{
    auto bytes = static_cast<const Bytef*>(data);
    while (size > 0) {
        // zlib takes the length as uInt, which can be narrower than size_t.
        const uInt take = static_cast<uInt>(std::min<std::size_t>(size, UINT_MAX));
        crc = static_cast<std::uint32_t>(crc32(crc, bytes, take));
        bytes += take;
        size -= take;
    }
    return crc;
}

}
