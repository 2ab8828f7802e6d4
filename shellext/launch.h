#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace quillon::shellext {

// Starts Quillon.exe from the program folder with the command's keyword and
// a new list file of the selected folders and archives. Paths that are
// neither (containers the shell showed as folders) are left out; with none
// left nothing starts. A list file whose launch failed is removed again.
void launchQuillon(int offset, const std::vector<std::wstring>& selection, const std::wstring& programFolder,
                   HWND owner);

}
