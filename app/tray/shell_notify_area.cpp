/*
 * Translates a TrayLook into the shell's icon record and sends it to add, change or remove the
 * icon. The window handle and kIconId together identify the icon, so attach has to come before the
 * first add. Each add or modify builds a fresh picture in record, and icon_ keeps it until the
 * next one or the destructor.
 */
#include "app/tray/shell_notify_area.h"

#include "app/res/resource.h"
#include "platform/text.h"

#include <algorithm>
#include <shellapi.h>

namespace quillon::app {

ShellNotifyArea::~ShellNotifyArea()
{
    if (icon_)
        DestroyIcon(icon_);
}

void ShellNotifyArea::attach(HWND window, HIMAGELIST statusImages)
{
    window_ = window;
    statusImages_ = statusImages;
}

// The caller takes over the picture in hIcon and has to destroy it.
NOTIFYICONDATAW ShellNotifyArea::record(const TrayLook& look)
{
    HICON icon = nullptr;
    if (look.image == kProgramIcon)
        icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APPLICATION_ICON),
                                             IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), 0));
    else
        icon = ImageList_GetIcon(statusImages_, look.image, ILD_NORMAL);
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window_;
    data.uID = kIconId;
    data.uFlags = NIF_MESSAGE | NIF_TIP | (icon ? NIF_ICON : 0);
    data.uCallbackMessage = kCallbackMessage;
    data.hIcon = icon;
    const std::wstring tip = platform::toWide(Utf16Prefix(look.tip, kTrayTipLength));
    // The record starts zeroed, so copying at most size - 1 characters leaves a terminator.
    std::copy_n(tip.c_str(), std::min(tip.size(), std::size(data.szTip) - 1), data.szTip);
    return data;
}

bool ShellNotifyArea::add(const TrayLook& look)
{
    NOTIFYICONDATAW data = record(look);
    const bool added = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
    // The old picture goes only after the call that replaces it. The new handle is kept even if
    // the shell refused, so that it is still freed later.
    if (icon_)
        DestroyIcon(icon_);
    icon_ = data.hIcon;
    return added;
}

bool ShellNotifyArea::modify(const TrayLook& look)
{
    NOTIFYICONDATAW data = record(look);
    const bool modified = Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
    if (icon_)
        DestroyIcon(icon_);
    icon_ = data.hIcon;
    return modified;
}

bool ShellNotifyArea::remove()
{
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window_;
    data.uID = kIconId;
    return Shell_NotifyIconW(NIM_DELETE, &data) != FALSE;
}

}
