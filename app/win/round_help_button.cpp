/*
 * Runs a help button that a dialog may create anew: attach first lets go of the old window and its
 * icons, then sizes and loads for the new one. TrackHot keeps hot_, which draw reads to pick the
 * icon.
 */
#include "app/win/round_help_button.h"
#include "app/win/hot_tracking.h"
#include "app/win/subclass.h"

#include <algorithm>

namespace quillon::app {

namespace {

constexpr int kNormalIcon = 532;
constexpr int kLitIcon = 531;

HICON LoadIconSized(int id, int size)
{
    return static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

}

RoundHelpButton::~RoundHelpButton()
{
    detach();
}

void RoundHelpButton::detach()
{
    // The earlier dialog may have taken its button with it, so the handle is checked first.
    if (button_ && IsWindow(button_))
        StopRouting<&RoundHelpButton::onButtonMessage>(button_);
    for (HICON icon : {normal_, lit_}) {
        if (icon)
            DestroyIcon(icon);
    }
    button_ = nullptr;
    normal_ = lit_ = nullptr;
    // TrackHot asks for the leave message only when this is false, so a stale true would leave a
    // new button lit.
    hot_ = false;
}

void RoundHelpButton::attach(HWND button)
{
    detach();
    button_ = button;
    RECT rect{};
    GetClientRect(button, &rect);
    size_ = std::min(rect.right, rect.bottom);
    normal_ = LoadIconSized(kNormalIcon, size_);
    lit_ = LoadIconSized(kLitIcon, size_);
    // The region belongs to the window from here on.
    SetWindowRgn(button, CreateEllipticRgn(0, 0, rect.right + 1, rect.bottom + 1), TRUE);
    RouteMessages<&RoundHelpButton::onButtonMessage>(button, *this);
}

void RoundHelpButton::draw(const DRAWITEMSTRUCT& item) const
{
    const RECT& rect = item.rcItem;
    FillRect(item.hDC, &rect, GetSysColorBrush(COLOR_BTNFACE));
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    HICON icon = hot_ || pressed ? lit_ : normal_;
    const int shift = pressed ? 1 : 0;
    const int x = rect.left + (rect.right - rect.left - size_) / 2 + shift;
    const int y = rect.top + (rect.bottom - rect.top - size_) / 2 + shift;
    if (icon)
        DrawIconEx(item.hDC, x, y, icon, size_, size_, 0, nullptr, DI_NORMAL);
}

std::optional<LRESULT> RoundHelpButton::onButtonMessage(HWND window, UINT message, WPARAM, LPARAM)
{
    TrackHot(window, message, hot_);
    // Nothing is answered here, so the button's own procedure still gets the message.
    return std::nullopt;
}

}
