#pragma once

#include "core/rar/rar_format.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quillon::rar {

// Reads the little-endian fields of RAR headers from bytes in memory; every
// read checks that the bytes are there.
class HeaderReader {
public:
    explicit HeaderReader(std::string_view bytes, std::size_t at = 0) : bytes_(bytes), at_(at) {}

    bool has(std::uint64_t count) const { return at_ <= bytes_.size() && bytes_.size() - at_ >= count; }
    std::size_t at() const { return at_; }
    bool skip(std::uint64_t count)
    {
        if (!has(count))
            return false;
        at_ += static_cast<std::size_t>(count);
        return true;
    }
    std::optional<std::uint64_t> little(int size)
    {
        if (!has(static_cast<std::size_t>(size)))
            return std::nullopt;
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
        at_ += static_cast<std::size_t>(size);
        return value;
    }
    // A variable-length integer of RAR 5: seven bits a byte, low first.
    std::optional<std::uint64_t> vint()
    {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64 && has(1); shift += 7) {
            const auto byte = static_cast<unsigned char>(bytes_[at_++]);
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                return value;
        }
        return std::nullopt;
    }

private:
    std::string_view bytes_;
    std::size_t at_;
};

// What every RAR 5 header holds after its CRC and size: its type, its flags
// and the size of the data area that follows it (0 when there is none).
struct CommonHeader5 {
    std::uint64_t type = 0;
    std::uint64_t flags = 0;
    std::uint64_t dataSize = 0;
};

// Reads those fields and leaves `fields` on the header's own; nothing when
// the header ends first.
std::optional<CommonHeader5> ReadCommonHeader5(HeaderReader& fields);

}
