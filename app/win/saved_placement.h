#pragma once

#include <windows.h>

#include <string_view>

namespace quillon::app {

// A window's placement kept under `WindowPos` by its name: applied when one
// is saved, normal (not minimised or maximised); saved as the window stands.
void RestorePlacement(HWND window, std::string_view name);
void SavePlacement(HWND window, std::string_view name);

}
