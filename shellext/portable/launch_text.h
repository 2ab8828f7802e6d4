#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillon::shellext {

// "Folder\Quillon.exe" in double quotes, as the shell is given it.
std::wstring quotedProgramPath(std::wstring_view programFolder);

// The keyword, a blank and the list file's path in double quotes.
std::wstring launchParameters(std::wstring_view keyword, std::wstring_view listFilePath);

// The list file's content: every path followed by "*", no line break. It is
// written in UTF-8, which Quillon's reader expects, so that any file name
// survives; the system's ANSI code page would turn many into "?".
std::string listFileText(const std::vector<std::wstring>& paths);

}
