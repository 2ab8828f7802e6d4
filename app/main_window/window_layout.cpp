/*
 * Places the controls of the window and lets the user drag the divider between the job list and
 * the information box. attach has to come first: it sets the buttons, works out the smallest
 * window size, makes the size grip and ends with the first resize. resize derives the list height
 * and the divider position from the client area and infoBoxHeight_. A drag changes only that
 * height and calls resize again, while the hit test for mouse and cursor reads the dividerTop_
 * that the last resize left.
 */
#include "app/main_window/window_layout.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

namespace quillon::app {

namespace {

constexpr int kDividerHeight = 6;
constexpr int kSmallestPane = 40;

// GetWindowRect answers in screen coordinates; mapping the rectangle as two points turns both
// corners into client coordinates of the parent.
RECT ChildRect(HWND parent, HWND child)
{
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}

// 96 pixels per inch gives gap 1 and margin 8, exactly 120 gives 2 and 10, and 144 falls into the
// last class with 3 and 13.
WindowLayout::Density WindowLayout::DensityOf(int pixelsPerInch)
{
    if (pixelsPerInch < 120)
        return {1, 8};
    return pixelsPerInch == 120 ? Density{2, 10} : Density{3, 13};
}

void WindowLayout::attach(HWND window, HWND jobList, HWND infoBox, const std::vector<HWND>& buttons,
                          int infoBoxHeight)
{
    window_ = window;
    jobList_ = jobList;
    infoBox_ = infoBox;
    HDC screen = GetDC(nullptr);
    const Density density = DensityOf(GetDeviceCaps(screen, LOGPIXELSX));
    ReleaseDC(nullptr, screen);
    margin_ = density.margin;
    gap_ = density.gap;
    infoBoxHeight_ = infoBoxHeight > 0 ? infoBoxHeight : 92;

    // The first button's size stands for the whole row, so the buttons must share one size and the
    // vector must not be empty.
    const RECT first = ChildRect(window, buttons.front());
    const int buttonWidth = first.right - first.left;
    const int buttonHeight = first.bottom - first.top;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SetWindowPos(buttons[i], nullptr, margin_ / 2 + static_cast<int>(i) * (buttonWidth + gap_), margin_ / 2,
                     0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    listTop_ = margin_ / 2 + buttonHeight + margin_ / 2;

    RECT windowRect{}, client{};
    GetWindowRect(window, &windowRect);
    GetClientRect(window, &client);
    const RECT list = ChildRect(window, jobList);
    const int buttonCount = static_cast<int>(buttons.size());
    // The row of buttons plus whatever the window is wider than the list before the first resize.
    // Eleven buttons of 60 with gap 1 take 670; a window 20 wider than its list makes that 690.
    const int width = buttonCount * buttonWidth + (buttonCount - 1) * gap_ +
                      ((windowRect.right - windowRect.left) - (list.right - list.left));
    minWidth_ = width > 0 ? width : 753;
    const int header = GetSystemMetrics(SM_CYMENU);
    minHeight_ = std::max(190, 2 * margin_ + header + buttonHeight + GetSystemMetrics(SM_CYCAPTION) +
                                   kSmallestPane * 2);

    grip_ = CreateWindowExW(0, L"SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN,
                            0, 0, GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL), window, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    resize();
}

void WindowLayout::resize()
{
    RECT client{};
    GetClientRect(window_, &client);
    const int left = margin_ / 2;
    const int width = std::max<int>(0, client.right - 2 * left);
    const int bottom = client.bottom - margin_ / 2;
    // With a client height of 500, margin 8 and the list top at 50, bottom is 496 and room 440. A
    // box height of 92 then leaves 348 for the list, puts the divider at 398 and the box from 404
    // to 496.
    const int room = bottom - listTop_ - kDividerHeight;
    // The height the user chose is kept; a small window only shows less of it.
    const int shownHeight = std::clamp(infoBoxHeight_, kSmallestPane, std::max(kSmallestPane, room - kSmallestPane));
    const int listHeight = std::max(0, room - shownHeight);
    dividerTop_ = listTop_ + listHeight;

    // The three moves are gathered and applied together. Each call may return a different handle,
    // so the result has to be carried into the next one.
    HDWP positions = BeginDeferWindowPos(3);
    positions = DeferWindowPos(positions, jobList_, nullptr, left, listTop_, width, listHeight, SWP_NOZORDER);
    positions = DeferWindowPos(positions, infoBox_, nullptr, left, dividerTop_ + kDividerHeight, width,
                               bottom - dividerTop_ - kDividerHeight, SWP_NOZORDER);
    const int gripWidth = GetSystemMetrics(SM_CXVSCROLL), gripHeight = GetSystemMetrics(SM_CYHSCROLL);
    positions = DeferWindowPos(positions, grip_, nullptr, client.right - gripWidth, client.bottom - gripHeight,
                               gripWidth, gripHeight, SWP_NOZORDER);
    EndDeferWindowPos(positions);
    // A maximized window cannot be sized by its corner, so the grip goes away.
    ShowWindow(grip_, IsZoomed(window_) ? SW_HIDE : SW_SHOW);

    // A list that has become shorter may have lost the focused row from view; this scrolls it
    // back.
    const int focused = ListView_GetNextItem(jobList_, -1, LVNI_FOCUSED);
    if (focused >= 0)
        ListView_EnsureVisible(jobList_, focused, FALSE);
}

void WindowLayout::limit(MINMAXINFO& info) const
{
    info.ptMinTrackSize.x = minWidth_;
    info.ptMinTrackSize.y = minHeight_;
}

bool WindowLayout::overDivider(POINT client) const
{
    return client.y >= dividerTop_ && client.y < dividerTop_ + kDividerHeight;
}

bool WindowLayout::onMouse(UINT message, LPARAM lParam)
{
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_LBUTTONDOWN:
        if (!overDivider(point))
            return false;
        dragging_ = true;
        // Remembers where within the divider the press landed, so that the divider does not jump
        // to the pointer at the first move.
        dragOffset_ = point.y - dividerTop_;
        // Capture keeps the moves and the button release coming when the pointer leaves the
        // window.
        SetCapture(window_);
        return true;
    case WM_MOUSEMOVE:
        if (!dragging_)
            return false;
        {
            RECT client{};
            GetClientRect(window_, &client);
            const int room = static_cast<int>(client.bottom) - margin_ / 2 - listTop_ - kDividerHeight;
            // Runs the sums of resize backwards. In a client height of 500 with margin 8, a
            // pointer at 300 with offset 2 puts the divider at 298 and makes the box 496 - 298 - 6
            // = 192 high. The inner max keeps the upper limit from dropping below the lower one,
            // which std::clamp requires.
            infoBoxHeight_ = std::clamp<int>(client.bottom - margin_ / 2 - (point.y - dragOffset_) - kDividerHeight,
                                        kSmallestPane, std::max(kSmallestPane, room - kSmallestPane));
            resize();
        }
        return true;
    case WM_LBUTTONUP:
        if (!dragging_)
            return false;
        dragging_ = false;
        ReleaseCapture();
        return true;
    default: return false;
    }
}

bool WindowLayout::onSetCursor()
{
    POINT point{};
    GetCursorPos(&point);
    ScreenToClient(window_, &point);
    // During a drag the sizing cursor stays even where the pointer has run past the divider's
    // limits.
    if (!dragging_ && !overDivider(point))
        return false;
    SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32645) /* IDC_SIZENS */));
    return true;
}

}
