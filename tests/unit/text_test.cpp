// UTF-8 and wide text convert both ways without loss for every code point,
// and malformed input turns into U+FFFD instead of failing or being dropped.
#include "platform/text.h"

#include <gtest/gtest.h>

namespace quillon::platform {
namespace {

struct TextCase {
    const char* name;
    std::string utf8;
    std::wstring wide;
};

class TextRoundTrip : public testing::TestWithParam<TextCase> {};

TEST_P(TextRoundTrip, ConvertsBothWays)
{
    EXPECT_EQ(toWide(GetParam().utf8), GetParam().wide);
    EXPECT_EQ(toUtf8(GetParam().wide), GetParam().utf8);
}

// The last two code points lie above U+FFFF: they take one wchar_t where it has 32 bits and a
// surrogate pair where it has 16. The literals follow the platform, so the same table serves both.
INSTANTIATE_TEST_SUITE_P(Texts, TextRoundTrip, testing::Values(
    TextCase{"Empty", "", L""},
    TextCase{"Ascii", "Movie.2010.part01.rar", L"Movie.2010.part01.rar"},
    TextCase{"Cyrillic", "\xD0\xA4\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBC", L"\u0424\u0438\u043B\u044C\u043C"},
    TextCase{"Cjk", "\xE6\x98\xA0\xE7\x94\xBB.zip", L"\u6620\u753B.zip"},
    TextCase{"OutsideBasicPlane", "\xF0\x9F\x8E\xAC", L"\U0001F3AC"},
    TextCase{"LargestCodePoint", "\xF4\x8F\xBF\xBF", L"\U0010FFFF"}),
    [](const auto& info) { return std::string(info.param.name); });

struct MalformedCase {
    const char* name;
    std::string utf8;
    std::wstring wide;
};

class MalformedUtf8 : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedUtf8, BecomesReplacementCharacter)
{
    EXPECT_EQ(toWide(GetParam().utf8), GetParam().wide);
}

// Each byte that fits no valid sequence gives its own U+FFFD: the cut-off E6 98 gives two, and F4
// 90 80 80 gives four. Decoding resumes right after the bad byte, so the "a" behind a lone E6
// survives. The literals are split there because a hex escape would swallow the "a".
INSTANTIATE_TEST_SUITE_P(Inputs, MalformedUtf8, testing::Values(
    MalformedCase{"StrayContinuation", "a\x80z", L"a\uFFFDz"},
    MalformedCase{"TruncatedAtEnd", "a\xE6\x98", L"a\uFFFD\uFFFD"},
    MalformedCase{"MissingContinuation", "\xE6" "a", L"\uFFFD" "a"},
    MalformedCase{"Overlong", "\xC0\xAF", L"\uFFFD\uFFFD"},
    MalformedCase{"EncodedSurrogate", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
    MalformedCase{"BeyondUnicode", "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
    MalformedCase{"InvalidLead", "\xFF", L"\uFFFD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WideText, UnpairedSurrogateBecomesReplacementCharacter)
{
    // Built from single units, since a literal cannot name half a pair. The first text has a high
    // half without its low one, the second a low half alone.
    EXPECT_EQ(toUtf8(std::wstring{L'a', wchar_t(0xD83C), L'b'}), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(toUtf8(std::wstring{wchar_t(0xDF2C)}), "\xEF\xBF\xBD");
}

}
}
