#pragma once

#include <string_view>

namespace quillon::platform {

// The separator of the system's paths: "\" in the Windows build, "/"
// elsewhere. Path rules are written once with it.
//
// kWindowsPathRules: the Windows build's rules for paths. "\" separates
// like "/", a component's trailing dots and blanks are dropped, names match
// ignoring case, and a program that is not long-path aware gets no folder
// past 260 characters. Elsewhere a path is taken as it stands.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
inline constexpr bool kWindowsPathRules = true;
#else
inline constexpr char kPathSeparator = '/';
inline constexpr bool kWindowsPathRules = false;
#endif

// A bare drive ("X:") names the drive's current folder, not its root: a
// folder of that form takes a separator to mean the root. Only Windows has
// drives; elsewhere nothing is one.
bool IsBareDrive(std::string_view path);

}
