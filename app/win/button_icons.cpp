/*
 * Loads an icon resource and hands it to the button in one message.
 */
#include "app/win/button_icons.h"

namespace quillon::app {

void SetButtonPicture(HWND button, int picture)
{
    // LR_SHARED makes repeated loads return one cached handle.
    const auto icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(picture), IMAGE_ICON,
                                                    GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                                    LR_SHARED));
    SendMessageW(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
}

}
