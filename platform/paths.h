#pragma once

#include <string_view>

namespace quillon::platform {

// The separator of the system's paths: "\" in the Windows build, "/"
// elsewhere. Path rules are written once with it.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// A bare drive ("X:") names the drive's current folder, not its root: a
// folder of that form takes a separator to mean the root. Only Windows has
// drives; elsewhere nothing is one.
bool IsBareDrive(std::string_view path);

}
