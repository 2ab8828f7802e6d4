#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace quillon::app {

// The extract-to folder picker: the system's item picker in folder mode
// ("Select folder"), or where there is none the folder browser ("Extract
// To"), starting at `start` when it names a folder. Nothing on Cancel.
std::optional<std::string> PickExtractToFolder(HWND owner, const std::string& start);

}
