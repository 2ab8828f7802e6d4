#pragma once

#include "app/tray/shell_notify_area.h"
#include "app/tray/shell_taskbar_list.h"
#include "core/tray/taskbar_button.h"
#include "core/tray/tray_icon.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace quillon {
class JobList;
namespace settings {
struct SettingsRecord;
}
}

namespace quillon::app {

// What the tray and the taskbar button ask of the main window.
struct TrayActions {
    // Out of the tray: the window shows again (restore from tray).
    std::function<void()> restore;
    // "Exit" in the tray menu: the window's exit routine.
    std::function<void()> exit;
    // A thumbnail button, as a click on the main window's button of that id.
    std::function<void(int buttonId)> press;
};

// The main window's notification icon, its tray menu and animation timer,
// and its taskbar button, wired to the window's messages.
class TrayWindow {
public:
    TrayWindow(const JobList& list, const settings::SettingsRecord& settings);
    TrayWindow(const TrayWindow&) = delete;
    TrayWindow& operator=(const TrayWindow&) = delete;
    ~TrayWindow();

    void attach(HWND window, HIMAGELIST statusImages, TrayActions actions);

    TrayIcon& icon() { return icon_; }
    const TrayIcon& icon() const { return icon_; }
    TaskbarButton& taskbar() { return taskbar_; }
    bool taskbarPresent() const { return taskbar_.present(); }
    const ShellTaskbarList& taskbarList() const { return taskbarList_; }

    void summarize() { icon_.summarize(list_); }
    // F9, a minimise with MinimizeToTray on, a preset start in the tray.
    void hideWindow();
    // Removes the icon; true when the window was in the tray and shows again.
    bool restoreWindow();

    // The tray timer: started for each row at its first frame, stopped and
    // resumed around the password prompt.
    void startAnimation();
    void stopAnimation();
    void resumeAnimation();

    // The window's messages that belong to the tray and the taskbar button.
    std::optional<INT_PTR> onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // The window is destroyed: the icon goes with it.
    void detach();

private:
    void onIconMessage(UINT mouse);
    void openMenu();

    const JobList& list_;
    HWND window_ = nullptr;
    TrayActions actions_;
    ShellNotifyArea area_;
    TrayIcon icon_{area_};
    ShellTaskbarList taskbarList_;
    TaskbarButton taskbar_;
    HMENU menu_ = nullptr;
};

// The test control's line: icon shown, additions, picture, tip, taskbar
// button present, last overlay, last progress.
std::string TrayStateLine(const TrayWindow& tray);

}
