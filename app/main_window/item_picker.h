#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace quillon::app {

// The system's item picker, several items at once; empty on Cancel or when
// the picker cannot be made.
std::vector<std::string> PickArchives(HWND owner);
std::vector<std::string> PickFolders(HWND owner);

}
