/*
 * Formats byte counts with integer arithmetic alone, either shortened to three figures or in full.
 */
#include "core/byte_size_text.h"

#include <array>

namespace quillon {

std::string ByteSizeText(std::uint64_t bytes)
{
    constexpr std::array<const char*, 5> kUnits{"bytes", "KB", "MB", "GB", "TB"};
    if (bytes < 1024)
        return std::to_string(bytes) + " bytes";
    size_t unit = 1;
    // Moving up at 1000 instead of 1024 avoids four-digit values: 1,024,000 bytes are 1000 KB, so
    // they become MB with whole 0 and hundredths 97, "0.97 MB". TB is the last unit and may exceed
    // 999.
    while (unit + 1 < kUnits.size() && (bytes >> (10 * unit)) >= 1000)
        ++unit;
    const unsigned shift = static_cast<unsigned>(10 * unit);
    const std::uint64_t whole = bytes >> shift;
    // The fraction in hundredths; below 2^40 it leaves room for the factor.
    const std::uint64_t hundredths = ((bytes & ((std::uint64_t{1} << shift) - 1)) * 100) >> shift;
    std::string text = std::to_string(whole);
    if (whole < 10)
        text += "." + std::to_string(hundredths / 10) + std::to_string(hundredths % 10);
    else if (whole < 100)
        text += "." + std::to_string(hundredths / 10);
    return text + " " + kUnits[unit];
}

std::string ExactByteSizeText(std::uint64_t bytes)
{
    const std::string digits = std::to_string(bytes);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: "1234567" gets them at i = 1
        // and 4.
        if (i != 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped + " bytes";
}

}
