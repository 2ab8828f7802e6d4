/*
 * Converts between UTF-8 and wide text one code point at a time: toWide takes code points from
 * decodeUtf8, and both toUtf8 overloads go through wideToUtf8, which writes with appendUtf8. The
 * size of wchar_t decides whether wide text holds surrogate pairs or one unit per code point.
 * UseUtf8Locale stands apart and changes the C locale of the whole process.
 */
#include "platform/text.h"

#ifndef _WIN32
#include <clocale>
#include <langinfo.h>
#include <mutex>
#endif

namespace quillon::platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr bool kWideIsUtf16 = sizeof(wchar_t) == 2;

bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Decodes one code point at `i` and advances past it; a malformed sequence
// (stray or missing continuation byte, overlong form, surrogate, beyond
// U+10FFFF) yields U+FFFD and skips the first byte only.
char32_t decodeUtf8(std::string_view text, size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    int extra;
    char32_t c;
    // The smallest code point that needs this length; a lower result is an overlong form. C0 80
    // decodes to 0, below 0x80, and is refused.
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, minimum = 0x10000;
    } else {
        return kReplacement;
    }
    if (i + extra > text.size())
        return kReplacement;
    for (int k = 0; k < extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return kReplacement;
        c = (c << 6) | (next & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || isSurrogate(c))
        return kReplacement;
    // Only a valid sequence moves i past its continuation bytes. After a failure they are decoded
    // again as stray bytes, so E2 82 followed by "A" gives U+FFFD twice, then "A".
    i += extra;
    return c;
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Pairs surrogates when the text is UTF-16; a lone surrogate becomes U+FFFD.
template <class Char>
std::string wideToUtf8(std::basic_string_view<Char> wide, bool isUtf16)
{
    std::string utf8;
    utf8.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        auto c = static_cast<char32_t>(wide[i]);
        if (isUtf16 && c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size()) {
            auto low = static_cast<char32_t>(wide[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // For D83D DE00, 0x3D << 10 is 0xF400; adding 0x200 and 0x10000 gives U+1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        // Catches lone surrogates, and in UTF-32 input also paired ones and values beyond Unicode,
        // so appendUtf8 never needs more than four bytes.
        if (isSurrogate(c) || c > 0x10FFFF)
            c = kReplacement;
        appendUtf8(utf8, c);
    }
    return utf8;
}

}

std::wstring toWide(std::string_view utf8)
{
    std::wstring wide;
    wide.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = decodeUtf8(utf8, i);
        if (kWideIsUtf16 && c >= 0x10000) {
            // The 20 bits left are split in two halves: U+1F600 leaves 0xF600, which gives D83D
            // and DE00.
            c -= 0x10000;
            wide += static_cast<wchar_t>(0xD800 + (c >> 10));
            wide += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
        } else {
            wide += static_cast<wchar_t>(c);
        }
    }
    return wide;
}

std::string toUtf8(std::wstring_view wide)
{
    return wideToUtf8(wide, kWideIsUtf16);
}

std::string toUtf8(std::u16string_view utf16)
{
    return wideToUtf8(utf16, true);
}

void UseUtf8Locale()
{
#ifndef _WIN32
    static std::once_flag once;
    std::call_once(once, [] {
        std::setlocale(LC_ALL, "");
        // Only the character type category is replaced, so the user's other locale settings stay.
        if (std::string_view(nl_langinfo(CODESET)) != "UTF-8")
            std::setlocale(LC_CTYPE, "C.UTF-8");
    });
#endif
}

}
