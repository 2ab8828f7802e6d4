#include "core/repair/crc32_window.h"

#include <zlib.h>

namespace quillon::repair {
namespace {

std::array<std::uint32_t, 256> ByteTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

}

// zlib counts lengths in a long, which has 32 bits on Windows: runs of
// zeros stay within 2^30.
std::uint32_t Crc32WithZeros(std::uint32_t crc, std::uint64_t count)
{
    constexpr int kLongestRunBits = 30;
    const unsigned char zero = 0;
    std::array<uLong, kLongestRunBits + 1> zeros{};  // the CRC of 2^k zeros
    zeros[0] = crc32(0, &zero, 1);
    for (int k = 1; k <= kLongestRunBits; ++k)
        zeros[k] = crc32_combine(zeros[k - 1], zeros[k - 1], z_off_t{1} << (k - 1));
    uLong sum = crc;
    for (std::uint64_t runs = count >> kLongestRunBits; runs != 0; --runs)
        sum = crc32_combine(sum, zeros[kLongestRunBits], z_off_t{1} << kLongestRunBits);
    for (int k = 0; k < kLongestRunBits; ++k) {
        if (count & (std::uint64_t{1} << k))
            sum = crc32_combine(sum, zeros[k], z_off_t{1} << k);
    }
    return static_cast<std::uint32_t>(sum);
}

const std::array<std::uint32_t, 256> Crc32Window::kByteTable = ByteTable();

// A byte x followed by n zeros leaves CRC(x 0^n) ^ CRC(0^(n+1)) in the bare
// remainder; that is linear in x, so the eight single bits give all 256.
Crc32Window::Crc32Window(std::uint64_t size) : mask_(Crc32WithZeros(0, size))
{
    const std::uint32_t zerosAfter = Crc32WithZeros(0, size + 1);
    for (int bit = 0; bit < 8; ++bit) {
        const auto byte = static_cast<unsigned char>(1u << bit);
        leaving_[byte] = Crc32WithZeros(static_cast<std::uint32_t>(crc32(0, &byte, 1)), size) ^ zerosAfter;
    }
    for (std::size_t x = 1; x < 256; ++x) {
        const std::size_t low = x & (~x + 1);
        leaving_[x] = leaving_[low] ^ leaving_[x ^ low];
    }
}

}
