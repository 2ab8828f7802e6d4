#pragma once

#include <string>

namespace quillon::platform {

// The folder this user's own files of the program go in, beside the
// settings: the registry file's folder natively, "%LOCALAPPDATA%\Quillon"
// on Windows (the settings themselves are in the registry there). Empty
// when the system names no such folder.
std::string SettingsFolder();

}
