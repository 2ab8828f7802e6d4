#pragma once

#include <windows.h>

namespace quillon {

// The class name other instances look for when they hand a command over.
inline constexpr wchar_t kMainWindowClass[] = L"Quillon_IOTRESTY21946QW67_SINGLE_INSTANCE_APP";
inline constexpr wchar_t kMainWindowTitle[] = L"Quillon 2.0";

HWND createMainWindow(HINSTANCE instance, int showCommand);

}
