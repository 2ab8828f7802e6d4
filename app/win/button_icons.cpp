#include "app/win/button_icons.h"

namespace quillon::app {

void SetIconOnButton(HWND button, int icon, std::vector<HICON>& owned)
{
    auto* picture = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(icon), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    if (!picture)
        return;
    owned.push_back(picture);
    SendMessageW(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(picture));
}

void DestroyIcons(std::vector<HICON>& owned)
{
    for (HICON icon : owned)
        DestroyIcon(icon);
    owned.clear();
}

}
