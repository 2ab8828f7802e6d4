#pragma once
// The protocol's names are plain ASCII, so the extension's UTF-16 form of
// each is a widening.

#include <string>
#include <string_view>

namespace quillon::protocol {

inline std::wstring Widened(std::string_view ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

}
