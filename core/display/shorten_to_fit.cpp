/*
 * Cuts a text from its end, one character at a time, until the caller's measurement accepts it
 * with "..." added.
 */
#include "core/display/shorten_to_fit.h"

namespace quillon {

namespace {

// The start of the UTF-8 sequence that ends just before `end`.
std::size_t PreviousCharacter(std::string_view text, std::size_t end)
{
    // Needs an `end` above 0, which the loop in ShortenToFit guarantees.
    std::size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    return start;
}

}

std::string ShortenToFit(std::string_view text, const std::function<bool(std::string_view)>& fits)
{
    if (fits(text))
        return std::string(text);
    std::size_t kept = text.size();
    std::string shortened;
    while (kept > 0) {
        kept = PreviousCharacter(text, kept);
        shortened.assign(text.substr(0, kept)).append("...");
        if (fits(shortened))
            return shortened;
    }
    // Reached when even "..." was refused.
    return "...";
}

}
