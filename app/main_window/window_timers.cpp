/*
 * Runs the two timers of one window, told apart by their ids in onTimer. The progress beat goes on
 * until its callback returns false or stopProgress is called; the icon animation counts its ticks
 * and ends itself once AnimationIcon has no further picture. attach has to come before either
 * start, as it stores the window and the callback.
 */
#include "app/main_window/window_timers.h"

#include "app/res/resource.h"
#include "core/job_list/window_keys.h"

#include <optional>
#include <utility>

namespace quillon::app {

namespace {

constexpr UINT_PTR kProgressTimer = 1;
constexpr UINT kProgressTimerMs = 27;
constexpr UINT_PTR kIconTimer = 2;
constexpr UINT kIconTimerMs = 70;

}

void WindowTimers::attach(HWND window, std::function<bool()> progressTick)
{
    window_ = window;
    progressTick_ = std::move(progressTick);
}

void WindowTimers::startProgress()
{
    SetTimer(window_, kProgressTimer, kProgressTimerMs, nullptr);
}

void WindowTimers::stopProgress()
{
    KillTimer(window_, kProgressTimer);
}

void WindowTimers::startIconAnimation()
{
    // Starting again in mid-animation goes back to the first picture; SetTimer with the same id
    // replaces the running timer.
    iconTick_ = 0;
    SetTimer(window_, kIconTimer, kIconTimerMs, nullptr);
}

void WindowTimers::onTimer(UINT_PTR timer)
{
    if (timer == kProgressTimer && !progressTick_())
        stopProgress();
    if (timer == kIconTimer)
        animateIcon();
}

void WindowTimers::animateIcon()
{
    const std::optional<int> picture = AnimationIcon(iconTick_++);
    if (!picture)
        KillTimer(window_, kIconTimer);
    const int icon = picture.value_or(IDI_APPLICATION_ICON);
    HICON small = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(icon), IMAGE_ICON,
                                                GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    // Icons loaded without LR_SHARED must be destroyed, or each tick would leave a handle behind.
    const LRESULT old = SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    if (old)
        DestroyIcon(reinterpret_cast<HICON>(old));
}

}
