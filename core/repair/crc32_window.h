#pragma once

#include <array>
#include <cstdint>

namespace quillon::repair {

// The CRC-32 of `crc`'s data followed by `count` zero bytes, in steps that
// grow with the digits of the count, not with the count.
std::uint32_t Crc32WithZeros(std::uint32_t crc, std::uint64_t count);

// The CRC-32 of a window of fixed size that slides over data a byte at a
// time: each step costs the same, whatever the window's size.
class Crc32Window {
public:
    // CRC-32's table: what each byte value does to the reflected remainder.
    static const std::array<std::uint32_t, 256> kByteTable;

    explicit Crc32Window(std::uint64_t size);

    // The CRC of the window moved on by one byte: `out` leaves it at its
    // start, `in` enters at its end.
    std::uint32_t roll(std::uint32_t crc, std::uint8_t out, std::uint8_t in) const
    {
        const std::uint32_t inner = crc ^ mask_;
        return mask_ ^ (inner >> 8) ^ kByteTable[(inner ^ in) & 0xff] ^ leaving_[out];
    }

private:
    // The CRC of `size` zeros, which turns zlib's CRC into the bare
    // remainder the window arithmetic runs on, and back.
    std::uint32_t mask_;
    // What a byte contributes once `size` bytes follow it.
    std::array<std::uint32_t, 256> leaving_{};
};

}
