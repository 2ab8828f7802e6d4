/*
 * Holds the checksum, field arithmetic and file name helpers behind the PAR2 repair to known
 * answers or to a slower way of getting the same result. The MD5 and CRC cases also feed their
 * input in pieces, because a running value must not depend on where the pieces end. The field
 * cases multiply back what was divided or inverted. The tests share no state and touch no files.
 */
#include "core/crc32.h"
#include "core/repair/crc32_window.h"
#include "core/repair/galois16.h"
#include "core/repair/md5.h"
#include "core/repair/target_names.h"
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace quillon::repair {
namespace {

std::string Hex(const Md5Digest& d)
{
    std::string text;
    // Two hex digits and the terminating zero; %02x keeps the leading zero of bytes below 0x10.
    char byte[3];
    for (std::uint8_t b : d) {
        std::snprintf(byte, sizeof byte, "%02x", b);
        text += byte;
    }
    return text;
}

TEST(Md5, KnownDigestsWholeAndInPieces)
{
    const struct {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
            "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hex(Md5Of(c.text.data(), c.text.size())), c.digest);
        Md5 pieces;
        // Seven does not divide MD5's 64-byte block, so pieces straddle block borders: the 80-byte
        // text goes in as eleven sevens and a three. The empty text gets no update at all before
        // finish().
        for (std::size_t at = 0; at < c.text.size(); at += 7)
            pieces.update(c.text.data() + at, std::min<std::size_t>(7, c.text.size() - at));
        EXPECT_EQ(Hex(pieces.finish()), c.digest);
    }
}

TEST(Crc32, KnownValueAndContinued)
{
    EXPECT_EQ(Crc32(0, "123456789", 9), 0xcbf43926u);
    EXPECT_EQ(Crc32(Crc32(0, "1234", 4), "56789", 5), 0xcbf43926u);
}

// Every window of the data, rolled to a byte at a time, has the CRC of its
// bytes taken anew; short and long windows, and all byte values leaving.
TEST(Crc32Window, RollingMatchesTheCrcOfEachWindow)
{
    std::string data;
    std::uint32_t seed = 1;
    for (int i = 0; i < 3000; ++i) {
        // A fixed seed gives the same bytes on every run, so a failure can be repeated.
        seed = seed * 1103515245u + 12345u;
        data += static_cast<char>(seed >> 16);
    }
    for (const std::size_t size : {std::size_t{1}, std::size_t{4}, std::size_t{257}, std::size_t{2048}}) {
        const Crc32Window window(size);
        std::uint32_t crc = Crc32(0, data.data(), size);
        for (std::size_t at = 1; at + size <= data.size(); ++at) {
            crc = window.roll(crc, static_cast<std::uint8_t>(data[at - 1]), static_cast<std::uint8_t>(data[at + size - 1]));
            // The rolled value feeds the next step, so one wrong roll would spoil the rest; ASSERT
            // stops at the first.
            ASSERT_EQ(crc, Crc32(0, data.data() + at, size)) << "window of " << size << " at " << at;
        }
    }
}

TEST(Crc32WithZeros, EqualsTheCrcOfTheZerosWritten)
{
    const std::string zeros(100000, '\0');
    const std::uint32_t start = Crc32("block");
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{4093}, zeros.size()})
        EXPECT_EQ(Crc32WithZeros(start, count), Crc32(start, zeros.data(), count)) << count << " zeros";
}

TEST(Galois16, MultiplyDivideAndInverse)
{
    EXPECT_EQ(gf16::Multiply(0x8000, 2), 0x100Bu);  // x^15 * x wraps by the generator
    for (std::uint16_t a : {1, 2, 0x1234, 0xffff})
        for (std::uint16_t b : {1, 3, 0x8000, 0xabcd})
            EXPECT_EQ(gf16::Divide(gf16::Multiply(a, b), b), a);

    const Par2Code code(40);
    const std::size_t n = 4;
    std::vector<std::uint16_t> m(n * n);
    // Row r holds the bases of inputs 0, 10, 20 and 30 raised to r, so row 0 is all ones.
    for (std::size_t r = 0; r < n; ++r)
        for (std::size_t c = 0; c < n; ++c)
            m[r * n + c] = code.factor(10 * c, static_cast<std::uint32_t>(r));
    // Invert works in place; m is kept for the product below.
    std::vector<std::uint16_t> inverse = m;
    ASSERT_TRUE(gf16::Invert(inverse, n));
    for (std::size_t r = 0; r < n; ++r)
        for (std::size_t c = 0; c < n; ++c) {
            // Addition in this field is XOR, so the sum starts at 0 and m times its inverse must
            // give the identity matrix.
            std::uint16_t sum = 0;
            for (std::size_t k = 0; k < n; ++k)
                sum ^= gf16::Multiply(m[r * n + k], inverse[k * n + c]);
            EXPECT_EQ(sum, r == c ? 1 : 0);
        }
    // Two equal rows have no inverse, which Invert reports by returning false.
    std::vector<std::uint16_t> singular{1, 2, 1, 2};
    EXPECT_FALSE(gf16::Invert(singular, 2));
}

TEST(Par2Code, BasesArePowersOfTwoWithExponentsPrimeTo65535)
{
    const Par2Code code(6);
    // 1, 2, 4, 7, 8, 11: 3, 5 and 6 share a factor with 65535.
    const std::uint32_t logs[] = {1, 2, 4, 7, 8, 11};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(code.factor(i, 1), gf16::PowerOfTwo(logs[i]));
        EXPECT_EQ(code.factor(i, 0), 1u);
    }
}

TEST(PlainFileName, OnlyNamesDirectlyInTheFolder)
{
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"movie.part01.rar", true}, {"My Movie.r00", true}, {".hidden", true}, {"", false}, {".", false},
        {"..", false}, {"../x", false}, {"/etc/passwd", false}, {"a/b", false}, {"a\\b", false},
        {"C:x", false}, {"file.rar:stream", false}, {"new\nline", false},
        {"...", !platform::kWindowsPathRules}, {". .", !platform::kWindowsPathRules},
    };
    // Windows drops dots and blanks at the end of a name, so the last two names are plain only
    // under other path rules.
    for (const auto& c : cases)
        EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name;
}

}
}
