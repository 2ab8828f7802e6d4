/*
 * Reads the leading RAR 5 header fields in their stored order, each present only if the flags say
 * so after the first two.
 */
#include "core/rar/rar_header_reader.h"

namespace quillon::rar {

std::optional<CommonHeader5> ReadCommonHeader5(HeaderReader& fields)
{
    constexpr std::uint64_t kExtraArea = 0x0001, kDataArea = 0x0002;
    const auto type = fields.vint(), flags = fields.vint();
    // The extra area's size is read only to move past it.
    if (!type || !flags || ((*flags & kExtraArea) && !fields.vint()))
        return std::nullopt;
    CommonHeader5 header{*type, *flags, 0};
    if (*flags & kDataArea) {
        const auto dataSize = fields.vint();
        if (!dataSize)
            return std::nullopt;
        header.dataSize = *dataSize;
    }
    return header;
}

}
