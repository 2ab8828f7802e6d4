/*
 * Walks the text one UTF-8 sequence at a time, copies printable sequences unchanged and writes the
 * rest as hex escapes. A byte that starts no valid sequence is escaped alone, so decoding resumes
 * at the very next byte.
 */
#include "core/repair/shown_name.h"

#include <cstdint>
#include <cstdio>

namespace quillon::repair {
namespace {

void Escape(std::string& out, const char* form, unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, form, value);
    out += text;
}

// The length of the UTF-8 sequence at the start and its code point; 0 when
// the bytes are not a valid, shortest sequence.
std::size_t DecodeUtf8(std::string_view text, std::uint32_t& point)
{
    // Reads the first byte unchecked, so the text must not be empty.
    const auto lead = static_cast<std::uint8_t>(text[0]);
    std::size_t length;
    std::uint32_t least;
    if (lead < 0x80) {
        point = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, point = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, point = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, point = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        point = (point << 6) | (next & 0x3F);
    }
    // The bytes C0 AF decode to 0x2F, below the two-byte minimum 0x80, and are refused as
    // overlong; UTF-16 surrogates are refused as well.
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return length;
}

bool IsControl(std::uint32_t point)
{
    return point < 0x20 || (point >= 0x7F && point <= 0x9F) || point == 0x2028 || point == 0x2029;
}

}

std::string ShownOnOneLine(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        std::uint32_t point = 0;
        const std::size_t length = DecodeUtf8(text, point);
        if (length == 0)
            Escape(shown, "\\x%02X", static_cast<std::uint8_t>(text[0]));
        else if (IsControl(point))
            Escape(shown, point < 0x80 ? "\\x%02X" : "\\u%04X", point);
        else
            shown.append(text.substr(0, length));
        // Always advances by at least one byte, which ends the loop on invalid input too.
        text.remove_prefix(length == 0 ? 1 : length);
    }
    return shown;
}

}
