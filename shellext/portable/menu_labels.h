#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon::shellext {

// Menu labels are built in a buffer of 128 characters.
inline constexpr size_t kMaxLabelLength = 127;

// The name of the folder "?QuickExtractTo?" creates for the archive
// (QuickExtractToFolderName): the label and the extraction share one rule.
std::wstring quickExtractFolderName(std::wstring_view archivePath);

// Quick extract to "Name\"
std::wstring quickExtractToLabel(std::wstring_view archivePath);

// A label longer than the buffer ends in "..." within it, never in half a
// surrogate pair.
std::wstring fitLabel(std::wstring label);

}
