#include "core/rar/rar_header_reader.h"

#include <array>

namespace quillon::rar {

std::uint32_t Crc32(std::string_view bytes)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[i] = c;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes)
        crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::optional<CommonHeader5> ReadCommonHeader5(HeaderReader& fields)
{
    constexpr std::uint64_t kExtraArea = 0x0001, kDataArea = 0x0002;
    const auto type = fields.vint(), flags = fields.vint();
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
