#pragma once
// std::filesystem paths from and to the UTF-8 text every path is inside:
// the one place that converts, so no caller depends on the locale.

#include <filesystem>
#include <string>
#include <string_view>

namespace quillon::platform {

inline std::filesystem::path PathFromUtf8(std::string_view utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8OfPath(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}
