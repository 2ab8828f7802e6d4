#pragma once

#include <string>
#include <string_view>

namespace quillon::platform {

// The text up to the first line break, without a "\r" before it.
inline std::string FirstLineOf(std::string_view text)
{
    std::string_view line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return std::string(line);
}

}
