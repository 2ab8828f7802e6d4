/*
 * Does the field arithmetic behind PAR2 recovery. Products and quotients become sums and
 * differences of logarithms, looked up in tables that are built once, on first use. Matrix
 * inversion and the bulk block product rest on those lookups, and Par2Code supplies the
 * coefficients that tie an input block to a recovery block.
 */
#include "core/repair/galois16.h"

#include <array>
#include <numeric>
#include <utility>

namespace quillon::repair {
namespace gf16 {
namespace {

constexpr std::uint32_t kOrder = 65535;
constexpr std::uint32_t kGenerator = 0x1100B;

struct Tables {
    // Zero has no logarithm and its entry just stays 0, so zero operands must be sorted out before
    // a lookup.
    std::array<std::uint16_t, kOrder + 1> log{};
    // Holds the cycle of powers twice: two logs add up to at most 2 * 65534 = 131068, which
    // indexes it without a modulo.
    std::array<std::uint16_t, 2 * kOrder> power{};
    Tables()
    {
        std::uint32_t value = 1;
        for (std::uint32_t i = 0; i < kOrder; ++i) {
            power[i] = power[i + kOrder] = static_cast<std::uint16_t>(value);
            log[value] = static_cast<std::uint16_t>(i);
            value <<= 1;
            if (value & 0x10000)
                value ^= kGenerator;
        }
    }
};

const Tables& tables()
{
    static const Tables instance;
    return instance;
}

}

std::uint16_t Multiply(std::uint16_t a, std::uint16_t b)
{
    if (a == 0 || b == 0)
        return 0;
    const Tables& t = tables();
    return t.power[t.log[a] + t.log[b]];
}

std::uint16_t Divide(std::uint16_t a, std::uint16_t b)
{
    if (a == 0)
        return 0;
    const Tables& t = tables();
    // Adding kOrder keeps the index from going negative: logs 3 and 5 give 65533, the same power
    // as -2. The divisor must not be zero.
    return t.power[t.log[a] + kOrder - t.log[b]];
}

std::uint16_t PowerOfTwo(std::uint64_t exponent)
{
    return tables().power[exponent % kOrder];
}

namespace {

// row += factor * source, over `count` words.
void AddMultipleOfRow(std::uint16_t factor, const std::uint16_t* source, std::uint16_t* row, std::size_t count)
{
    const Tables& t = tables();
    const std::uint32_t logFactor = t.log[factor];
    for (std::size_t k = 0; k < count; ++k) {
        if (source[k] != 0)
            row[k] ^= t.power[t.log[source[k]] + logFactor];
    }
}

}

Inversion Invert(std::vector<std::uint16_t>& m, std::size_t n, const std::function<bool()>& stop)
{
    // Gauss-Jordan elimination: the row steps that turn m into the identity turn this identity
    // into the inverse. When the result is Singular or Stopped, m is left partly reduced and is of
    // no further use.
    std::vector<std::uint16_t> inverse(n * n, 0);
    for (std::size_t i = 0; i < n; ++i)
        inverse[i * n + i] = 1;
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        while (pivot < n && m[pivot * n + col] == 0)
            ++pivot;
        if (pivot == n)
            return Inversion::Singular;
        if (pivot != col) {
            for (std::size_t k = 0; k < n; ++k) {
                std::swap(m[pivot * n + k], m[col * n + k]);
                std::swap(inverse[pivot * n + k], inverse[col * n + k]);
            }
        }
        // Copied first, because the loop overwrites this very entry with 1 at k == col.
        const std::uint16_t scale = m[col * n + col];
        for (std::size_t k = 0; k < n; ++k) {
            m[col * n + k] = Divide(m[col * n + k], scale);
            inverse[col * n + k] = Divide(inverse[col * n + k], scale);
        }
        for (std::size_t row = 0; row < n; ++row) {
            if (stop())
                return Inversion::Stopped;
            const std::uint16_t factor = m[row * n + col];
            if (row == col || factor == 0)
                continue;
            // Columns before `col` are zero in the pivot row already.
            AddMultipleOfRow(factor, &m[col * n + col], &m[row * n + col], n - col);
            AddMultipleOfRow(factor, &inverse[col * n], &inverse[row * n], n);
        }
    }
    m = std::move(inverse);
    return Inversion::Inverted;
}

bool Invert(std::vector<std::uint16_t>& m, std::size_t n)
{
    return Invert(m, n, [] { return false; }) == Inversion::Inverted;
}

void MultiplyAdd(std::uint16_t factor, const std::uint8_t* source, std::uint8_t* destination, std::size_t bytes)
{
    if (factor == 0)
        return;
    // A product splits over the low and high byte of the word.
    std::array<std::uint16_t, 256> low, high;
    // After these 512 products each word costs two lookups. With factor 2, the word 0x8001 gives
    // 0x0002 for its low byte and 0x100B for its high byte, together 0x1009.
    for (unsigned b = 0; b < 256; ++b) {
        low[b] = Multiply(factor, static_cast<std::uint16_t>(b));
        high[b] = Multiply(factor, static_cast<std::uint16_t>(b << 8));
    }
    for (std::size_t i = 0; i + 1 < bytes; i += 2) {
        const std::uint16_t product = low[source[i]] ^ high[source[i + 1]];
        destination[i] ^= static_cast<std::uint8_t>(product);
        destination[i + 1] ^= static_cast<std::uint8_t>(product >> 8);
    }
}

}

Par2Code::Par2Code(std::size_t inputBlocks)
{
    baseLogs_.reserve(inputBlocks);
    // Takes 1, 2, 4, 7, 8, 11 and so on, leaving out multiples of 3, 5, 17 and 257, the prime
    // factors of 65535.
    for (std::uint32_t n = 1; baseLogs_.size() < inputBlocks; ++n) {
        if (std::gcd(n, 65535u) == 1)
            baseLogs_.push_back(n);
    }
}

std::uint16_t Par2Code::factor(std::size_t inputBlock, std::uint32_t exponent) const
{
    // Widened to 64 bits so that the product cannot wrap before it is reduced modulo 65535.
    return gf16::PowerOfTwo(static_cast<std::uint64_t>(baseLogs_[inputBlock]) * exponent);
}

}
