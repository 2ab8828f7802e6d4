/*
 * Feeds arbitrary bytes to the ColumnSize check and compares its verdict with a second reading
 * made through the C library. The first byte is the column count, 0 to 255, and the rest is the
 * text. A text that the check leaves alone must be one goodByStrtol accepts; a text it changes
 * must come back as the default.
 */
#include "fuzz_targets.h"

#include "settings/column_size.h"
#include "settings/settings_record.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace quillon::fuzz {
namespace {

// The check as the C library would make it, token by token through strtol.
bool goodByStrtol(const std::string& text, int32_t columnCount)
{
    if (text.empty())
        return false;
    int32_t good = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string token = text.substr(start, end - start);
        // After the last token start becomes size + 1, which ends the loop; "10;20;" gives 10, 20
        // and an empty token that is not counted.
        start = end + 1;
        if (token.empty())
            continue;
        char* stop = nullptr;
        errno = 0;
        const long long number = std::strtoll(token.c_str(), &stop, 10);
        // A token with a NUL inside fails here, because strtoll stops at the NUL, short of the
        // token's end.
        if (stop != token.c_str() + token.size() || stop == token.c_str() || errno == ERANGE ||
            number < INT32_MIN || number > INT32_MAX)
            return false;
        ++good;
    }
    return good == columnCount;
}

}

bool ColumnSize(const uint8_t* data, size_t size)
{
    if (size == 0)
        return true;
    const int32_t columnCount = data[0];
    const std::string stored(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string checked = stored;
    settings::CheckColumnSize(checked, columnCount);
    const bool kept = checked == stored;
    if (!kept && checked != settings::kDefaultColumnSize)
        return false;
    // The default text is exempt: replacing it with itself looks the same as keeping it, so kept
    // tells nothing about the verdict.
    return kept == goodByStrtol(stored, columnCount) || stored == settings::kDefaultColumnSize;
}

}
