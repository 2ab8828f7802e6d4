#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace quillon::repair {

// Arithmetic in GF(2^16) with PAR2's generator x^16 + x^12 + x^3 + x + 1;
// addition is XOR.
namespace gf16 {

std::uint16_t Multiply(std::uint16_t a, std::uint16_t b);
std::uint16_t Divide(std::uint16_t a, std::uint16_t b);
// 2 to the power `exponent` (taken modulo 65535).
std::uint16_t PowerOfTwo(std::uint64_t exponent);

enum class Inversion { Inverted, Singular, Stopped };

// Inverts a square matrix (row-major) in place. The work is cubic in the
// size: `stop` is asked between rows and ends it early.
Inversion Invert(std::vector<std::uint16_t>& matrix, std::size_t size, const std::function<bool()>& stop);
// The same to its end; false when the matrix is singular.
bool Invert(std::vector<std::uint16_t>& matrix, std::size_t size);

// destination += factor * source, word by word (little-endian 16-bit words);
// `bytes` is even.
void MultiplyAdd(std::uint16_t factor, const std::uint8_t* source, std::uint8_t* destination, std::size_t bytes);

}

// PAR2's Reed-Solomon code: input block i takes the base 2^n(i), n(i) the
// i-th exponent relatively prime to 65535; the recovery block with exponent e
// is the sum over i of base(i)^e * block(i).
class Par2Code {
public:
    explicit Par2Code(std::size_t inputBlocks);
    std::uint16_t factor(std::size_t inputBlock, std::uint32_t exponent) const;

private:
    std::vector<std::uint32_t> baseLogs_;
};

}
