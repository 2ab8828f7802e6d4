#pragma once

#include <windows.h>

namespace quillon::app {

// For the subclass procedure of an owner-drawn button: keeps `hot` true
// while the mouse is over `window` and repaints the button when it changes.
void TrackHot(HWND window, UINT message, bool& hot);

}
