#pragma once

#include <windows.h>

namespace quillon::app {

// The class other instances look for when they hand a command over; only
// the main window carries it.
inline constexpr wchar_t kMainWindowClass[] = L"Quillon_IOTRESTY21946QW67_SINGLE_INSTANCE_APP";

// The start of Quillon.exe: a quick extraction, a hand-off to the running
// instance, or the main window. Returns the process's exit code.
int RunQuillon(HINSTANCE instance);

}
