/*
 * Draws a flat button that gains a raised edge under the mouse and a sunken one while pressed.
 * attach must come first: it fixes the icon size, loads the icons and routes the button's messages
 * here, so that hot_ is current when the parent asks for draw.
 */
#include "app/win/picture_button.h"
#include "app/win/hot_tracking.h"
#include "app/win/subclass.h"

#include <algorithm>

namespace quillon::app {

PictureButton::~PictureButton()
{
    // The routing holds this object's address, so it has to end before the object does.
    if (button_)
        StopRouting<&PictureButton::onButtonMessage>(button_);
    for (HICON icon : {mouse_, normal_, disabled_}) {
        if (icon)
            DestroyIcon(icon);
    }
}

HICON PictureButton::load(int id) const
{
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, iconSize_,
                                         iconSize_, LR_DEFAULTCOLOR));
}

void PictureButton::attach(HWND button, int mouseIcon, int normalIcon, int disabledIcon)
{
    button_ = button;
    RECT rect{};
    GetClientRect(button, &rect);
    const int room = std::min(rect.right, rect.bottom);
    // The shorter side decides: a 70 by 44 button has room 44 and gets 32-pixel icons.
    iconSize_ = room >= 64 ? 48 : room >= 40 ? 32 : 16;
    mouse_ = load(mouseIcon);
    normal_ = load(normalIcon);
    disabled_ = load(disabledIcon);
    RouteMessages<&PictureButton::onButtonMessage>(button, *this);
}

void PictureButton::draw(const DRAWITEMSTRUCT& item) const
{
    const RECT& rect = item.rcItem;
    HDC dc = item.hDC;
    FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    if (!disabled && (hot_ || pressed)) {
        RECT frame = rect;
        DrawEdge(dc, &frame, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    }
    HICON icon = disabled ? disabled_ : (hot_ ? mouse_ : normal_);
    // The icon moves one pixel down and right with the press: in a button 44 wide, a 32-pixel icon
    // starts at 6, or at 7 when pressed.
    const int shift = pressed ? 1 : 0;
    const int x = rect.left + (rect.right - rect.left - iconSize_) / 2 + shift;
    const int y = rect.top + (rect.bottom - rect.top - iconSize_) / 2 + shift;
    if (icon)
        DrawIconEx(dc, x, y, icon, iconSize_, iconSize_, 0, nullptr, DI_NORMAL);
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
        RECT focus = rect;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(dc, &focus);
    }
}

std::optional<LRESULT> PictureButton::onButtonMessage(HWND window, UINT message, WPARAM, LPARAM)
{
    TrackHot(window, message, hot_);
    return std::nullopt;
}

}
