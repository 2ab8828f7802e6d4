#pragma once

#include <windows.h>

#include <vector>

namespace quillon::app {

// Puts the 16 x 16 picture `icon` on a push button, beside its text when
// it has one; the icon is kept in `owned` for DestroyIcons.
void SetIconOnButton(HWND button, int icon, std::vector<HICON>& owned);
void DestroyIcons(std::vector<HICON>& owned);

}
