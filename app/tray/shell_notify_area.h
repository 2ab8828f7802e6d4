#pragma once

#include "core/tray/notify_area.h"

#include <windows.h>
#include <commctrl.h>

namespace quillon::app {

// The window's one icon in the notification area, through Shell_NotifyIcon.
// Its pictures come from the job list's status image list.
class ShellNotifyArea : public NotifyArea {
public:
    // The identifier and callback message of the icon.
    static constexpr UINT kIconId = 1;
    static constexpr UINT kCallbackMessage = 1025;

    ShellNotifyArea() = default;
    ShellNotifyArea(const ShellNotifyArea&) = delete;
    ShellNotifyArea& operator=(const ShellNotifyArea&) = delete;
    ~ShellNotifyArea() override;

    void attach(HWND window, HIMAGELIST statusImages);

    bool add(const TrayLook& look) override;
    bool modify(const TrayLook& look) override;
    bool remove() override;

private:
    NOTIFYICONDATAW record(const TrayLook& look);

    HWND window_ = nullptr;
    HIMAGELIST statusImages_ = nullptr;
    // The picture the system shows; ours to destroy once it is replaced.
    HICON icon_ = nullptr;
};

}
