#pragma once

#include <windows.h>

namespace quillon::app {

// Puts the program's icon `picture` at the small-icon size on a push button,
// beside its text when it has one. The icon is shared: nothing to free.
void SetButtonPicture(HWND button, int picture);

}
