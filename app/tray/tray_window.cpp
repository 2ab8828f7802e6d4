/*
 * Connects the main window's messages to the tray icon and the taskbar button. The window offers
 * each message to onMessage, which returns a value if it was consumed and nullopt if the window
 * should go on with it. Decisions about the icon are left to icon_ and those about the button to
 * taskbar_; this code adds the window calls, the timer and the menu. attach has to run before
 * anything that uses the window, and detach while the window handle is still valid.
 */
#include "app/tray/tray_window.h"

#include "app/res/resource.h"
#include "core/job_list/job_list.h"
#include "settings/settings_record.h"

#include <versionhelpers.h>

#include <sstream>

namespace quillon::app {

namespace {

// Window timer of the animation; the progress timer has its own.
constexpr UINT_PTR kTrayTimer = 5;
constexpr UINT kTrayTimerMs = 582;

// The thumbnail commands stand for these buttons of the main window.
int ButtonOfThumb(int command)
{
    switch (command) {
    case kThumbProcess: return IDC_PROCESS;
    case kThumbPause: return IDC_PAUSE;
    // Any other command ends up as Abort, so a further thumbnail button needs a case of its own.
    default: return IDC_ABORT;
    }
}

UINT ButtonCreatedMessage()
{
    return TaskbarProgress::buttonCreatedMessage();
}

}

// taskbar_ is built from taskbarList_, and icon_ from area_; the order of the members in the class
// makes sure that the sources exist first.
TrayWindow::TrayWindow(const JobList& list, const settings::SettingsRecord& settings)
    : list_(list), taskbar_(taskbarList_, settings, IsWindows7OrGreater())
{
}

TrayWindow::~TrayWindow()
{
    if (menu_)
        DestroyMenu(menu_);
}

// The three actions are called without a test for emptiness, so all of them have to be set. The
// menu belongs to no window and is freed by the destructor.
void TrayWindow::attach(HWND window, HIMAGELIST statusImages, TrayActions actions)
{
    window_ = window;
    actions_ = std::move(actions);
    area_.attach(window, statusImages);
    taskbarList_.attach(window);
    menu_ = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_TRAY_MENU));
}

void TrayWindow::hideWindow()
{
    // The window is hidden only on a true answer; otherwise it could vanish with no icon to bring
    // it back.
    if (icon_.hideInTray())
        ShowWindow(window_, SW_HIDE);
}

bool TrayWindow::restoreWindow()
{
    if (!icon_.restoreFromTray())
        return false;
    ShowWindow(window_, SW_SHOW);
    return true;
}

void TrayWindow::startAnimation()
{
    icon_.startAnimation();
    SetTimer(window_, kTrayTimer, kTrayTimerMs, nullptr);
}

void TrayWindow::stopAnimation()
{
    KillTimer(window_, kTrayTimer);
}

// Unlike startAnimation this leaves icon_ alone and only sets the timer again.
void TrayWindow::resumeAnimation()
{
    SetTimer(window_, kTrayTimer, kTrayTimerMs, nullptr);
}

void TrayWindow::detach()
{
    // The timer stops before the icon is removed, so no further ticks are raised for it.
    KillTimer(window_, kTrayTimer);
    icon_.removeAtExit();
}

void TrayWindow::openMenu()
{
    HMENU popup = menu_ ? GetSubMenu(menu_, 0) : nullptr;
    if (!popup)
        return;
    // Unless its window is in the foreground, the popup would not close when the user clicks
    // elsewhere.
    SetForegroundWindow(window_);
    POINT at{};
    GetCursorPos(&at);
    // Returns once the menu is closed. The choice arrives separately as WM_COMMAND and is handled
    // in onMessage.
    TrackPopupMenu(popup, TPM_BOTTOMALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr);
    SetMenuDefaultItem(popup, 0, TRUE);
    // The menu closes properly only after the window has had a message.
    PostMessageW(window_, WM_NULL, 0, 0);
}

void TrayWindow::onIconMessage(UINT mouse)
{
    switch (mouse) {
    case WM_LBUTTONDOWN: SetForegroundWindow(window_); break;
    case WM_LBUTTONDBLCLK: actions_.restore(); break;
    case WM_RBUTTONDOWN:
    case WM_CONTEXTMENU: openMenu(); break;
    default: break;
    }
}

std::optional<INT_PTR> TrayWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The number is registered at run time, so it can't be a case label below.
    if (message == ButtonCreatedMessage()) {
        taskbar_.buttonCreated();
        return 0;
    }
    switch (message) {
    case ShellNotifyArea::kCallbackMessage:
        if (wParam == ShellNotifyArea::kIconId)
            onIconMessage(static_cast<UINT>(lParam));
        return 0;
    case WM_TIMER:
        // Other timers of the window share this message and are passed on.
        if (wParam != kTrayTimer)
            return std::nullopt;
        icon_.animationTick(list_);
        return 0;
    case WM_SYSCOMMAND:
        if (!icon_.hidesInstead(static_cast<unsigned>(wParam)))
            return std::nullopt;
        hideWindow();
        return 0;
    case WM_WINDOWPOSCHANGING: {
        // A hidden start turns every showing into the icon, unless the
        // system refuses it: then the window must stay within reach.
        auto& position = *reinterpret_cast<WINDOWPOS*>(lParam);
        // The order of the tests matters: hideInTray runs only if the window is about to be shown
        // and there is no icon yet. If it fails, the flag stays and the window appears. The result
        // is nullopt in both cases, so normal handling continues with the flags as they are now.
        if (icon_.hiddenStart() && (position.flags & SWP_SHOWWINDOW) && (icon_.shown() || icon_.hideInTray()))
            position.flags &= ~SWP_SHOWWINDOW;
        return std::nullopt;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // A high word of 0 marks a menu choice; an accelerator would carry 1 and a thumbnail click
        // THBN_CLICKED.
        if (id == IDM_TRAY_SHOW && HIWORD(wParam) == 0) {
            actions_.restore();
            return 0;
        }
        if (id == IDM_TRAY_EXIT && HIWORD(wParam) == 0) {
            actions_.exit();
            return 0;
        }
        if (HIWORD(wParam) == THBN_CLICKED && taskbar_.takesCommand(id)) {
            actions_.press(ButtonOfThumb(id));
            return 0;
        }
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

std::string TrayStateLine(const TrayWindow& tray)
{
    const TrayIcon& icon = tray.icon();
    std::ostringstream line;
    // A shown icon with 1 addition, picture 2 and tip T, the button present and neither overlay
    // nor progress set, gives 1, 1, 2, T, 1, -1, -1.
    line << "tray\t" << (icon.shown() ? 1 : 0) << '\t' << icon.additions() << '\t' << icon.look().image << '\t'
         << icon.look().tip << '\t' << (tray.taskbarPresent() ? 1 : 0) << '\t' << tray.taskbarList().lastOverlay() << '\t'
         << tray.taskbarList().lastProgress() << '\n';
    return line.str();
}

}
