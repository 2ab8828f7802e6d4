#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillon::repair {

// A name a check file gives may only name a file directly in the release
// folder: not empty, no separator of any system, no drive or stream colon,
// not "." or "..", no control character.
bool IsPlainFileName(std::string_view name);

// The file's path in the folder.
std::string PathInFolder(const std::string& folder, std::string_view name);

// The size of the file at the path; nothing when it cannot be read.
std::optional<std::uint64_t> SizeOfFile(std::string_view path);

}
