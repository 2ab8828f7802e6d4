/*
 * Shows a menu level as a window, runs a message loop inside open() until the menu closes, and
 * draws the items itself. The levels form a chain through parent_ and openSubmenu_; the choice,
 * the releases to ignore and the handler for outside right presses are kept in the root, whichever
 * level gets the mouse message. A submenu's open() runs nested inside its parent's message
 * handling, so closing the chain makes the loops return one after the other. layout_.items and
 * entries_ are parallel: one index names the same item in both. Items are added before open(),
 * which measures and places the window.
 */
#include "app/menus/popup_menu.h"

#include "app/win/buffered_paint.h"
#include "app/win/subclass.h"
#include "core/menus/menu_model.h"
#include "platform/text.h"

#include <windowsx.h>

namespace quillon::app {

namespace {

constexpr wchar_t kClassName[] = L"fpmMenuClass";
constexpr UINT_PTR kSubmenuTimer = 1;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Icon frame, icon and text columns.
constexpr int kIconFrameLeft = 3, kIconFrameRight = 20, kIconLeft = 4, kIconSize = 16;
constexpr int kBackgroundLeft = 3, kBackgroundLeftWithIcon = 21, kBackgroundHeight = 18;
constexpr int kTextLeft = 23;
// The submenu arrow's tip lies this far from the right edge.
constexpr int kArrowTipFromRight = 7;

// "MS Sans Serif" at 8 points, regular and bold, for the life of the program.
struct MenuFonts {
    MenuFonts()
    {
        HDC screen = GetDC(nullptr);
        // A negative height asks for the character height without the internal leading. At 96 dots
        // per inch, 8 * 96 / 72 is 10.67, which MulDiv rounds to 11, so the height is -11.
        const int height = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);
        ReleaseDC(nullptr, screen);
        normal = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
        bold = CreateFontW(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
    }
    ~MenuFonts()
    {
        DeleteObject(normal);
        DeleteObject(bold);
    }
    HFONT forFlags(int flags) const { return flags & menus::flag::kBold ? bold : normal; }

    HFONT normal = nullptr;
    HFONT bold = nullptr;
};

const MenuFonts& Fonts()
{
    // Created at the first use and shared by measuring and painting, so that the measured widths
    // match the drawn text.
    static const MenuFonts fonts;
    return fonts;
}

void RegisterMenuClass()
{
    // The static initialiser runs once, however many menus are opened. The class has the default
    // window procedure; a menu's own handling is attached to its window after creation.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpszClassName = kClassName;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpfnWndProc = DefWindowProcW;
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
}

bool IsMenuWindow(HWND window)
{
    wchar_t name[32] = {};
    return window && GetClassNameW(window, name, static_cast<int>(std::size(name))) && lstrcmpW(name, kClassName) == 0;
}

void FillSolid(HDC dc, const RECT& rect, COLORREF colour)
{
    // Opaque text output without text fills the rectangle with the background colour and needs no
    // brush. The colour stays set in the device context.
    SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour)
{
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    // LineTo leaves out the end point, so callers give an end one pixel beyond the last one they
    // want drawn.
    LineTo(dc, x2, y2);
    // The pen must be out of the device context before it is deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}

menus::Area WorkAreaAt(POINT at)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    // The nearest monitor is taken, so a point outside all monitors still gets a work area.
    GetMonitorInfoW(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), &monitor);
    return {monitor.rcWork.left, monitor.rcWork.top, monitor.rcWork.right, monitor.rcWork.bottom};
}

}

PopupMenu::~PopupMenu()
{
    if (hwnd_)
        closeMenu();
}

void PopupMenu::addItem(int flags, const std::string& text, int value, HICON icon)
{
    // The three zeros are placeholders for numbers that layOut() fills in, among them the text
    // width.
    layout_.items.push_back({flags, text, 0, 0, 0});
    entries_.push_back({icon, value, nullptr});
}

void PopupMenu::addSubmenu(const std::string& text, PopupMenu& submenu, HICON icon)
{
    // The link lets the submenu find the root. Both menus are held by plain pointer, so they must
    // outlive their use in the chain.
    submenu.parent_ = this;
    layout_.items.push_back({0, text, 0, 0, 0});
    // Value 0 keeps a button release on this item from choosing it; the item's job is to open the
    // submenu.
    entries_.push_back({icon, 0, &submenu});
}

PopupMenu& PopupMenu::root()
{
    PopupMenu* menu = this;
    while (menu->parent_)
        menu = menu->parent_;
    return *menu;
}

bool PopupMenu::inChain(HWND window)
{
    // The walk starts at the root, so the answer is the same from any level: a parent counts as
    // well as a submenu.
    for (const PopupMenu* menu = &root(); menu; menu = menu->openSubmenu_) {
        if (menu->hwnd_ == window)
            return true;
    }
    return false;
}

void PopupMenu::layOut()
{
    HDC screen = GetDC(nullptr);
    for (menus::PopupItem& item : layout_.items) {
        if (item.flags & menus::flag::kSeparator)
            continue;
        // The font is chosen per item because bold text is wider than regular text.
        HGDIOBJ old = SelectObject(screen, Fonts().forFlags(item.flags));
        const std::wstring text = platform::toWide(item.text);
        RECT measured{};
        DrawTextW(screen, text.c_str(), static_cast<int>(text.size()), &measured, DT_SINGLELINE | DT_CALCRECT);
        item.textWidth = measured.right - measured.left;
        SelectObject(screen, old);
    }
    ReleaseDC(nullptr, screen);
    layout_ = menus::LayOutPopup(std::move(layout_.items));
}

int PopupMenu::open(POINT at)
{
    // A menu that is already open is not opened twice; the second call reports no choice.
    if (hwnd_)
        return 0;
    RegisterMenuClass();
    layOut();
    const menus::Point place = menus::PlacePopup({at.x, at.y}, layout_.width, layout_.height, WorkAreaAt(at));
    // The tool window style keeps the menu off the taskbar. Showing it without activation, below,
    // leaves the keyboard focus where it was.
    hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, L"", WS_POPUP, place.x, place.y,
                            layout_.width, layout_.height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!hwnd_)
        return 0;
    RouteMessages<&PopupMenu::onMessage>(hwnd_, *this);
    hovered_ = -1;
    chosen_ = 0;
    running_ = true;
    // Only the root takes the capture here; a submenu gets it from onMouseMove() when the pointer
    // enters it. A button still held from the press that opened the menu would otherwise choose or
    // close at its release, so that one release is marked to be ignored.
    if (!parent_) {
        ignoreLeftRelease_ = GetAsyncKeyState(VK_LBUTTON) < 0;
        ignoreRightRelease_ = GetAsyncKeyState(VK_RBUTTON) < 0;
        SetCapture(hwnd_);
    }
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd_);
    runLoop();
    // The loop can also end on a quit message or an error, with the window still there.
    if (hwnd_)
        closeMenu();
    return chosen_;
}

// Keys go to the innermost open menu, whichever window has the focus; no
// key reaches the window beneath.
void PopupMenu::runLoop()
{
    MSG message;
    while (running_ && hwnd_) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // The quit message is posted again with its exit code so that the loop outside this
            // one ends too.
            if (got == 0)
                PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        switch (message.message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        // Key messages are not dispatched. Translation posts a character message, which comes back
        // through this loop and goes to onKey().
        case WM_SYSKEYUP: TranslateMessage(&message); break;
        case WM_CHAR: onKey(static_cast<wchar_t>(message.wParam)); break;
        case WM_SYSCHAR:
        case WM_DEADCHAR:
        case WM_SYSDEADCHAR: break;
        default: DispatchMessageW(&message); break;
        }
    }
}

void PopupMenu::end()
{
    PopupMenu& top = root();
    top.chosen_ = 0;
    top.closeMenu();
}

void PopupMenu::closeMenu()
{
    // Deeper levels close first. The submenu's own loop ends once control returns to it, and
    // openSubmenuOf() then clears openSubmenu_.
    if (openSubmenu_)
        openSubmenu_->closeMenu();
    running_ = false;
    if (!hwnd_)
        return;
    HWND window = hwnd_;
    // Cleared before the window is destroyed, so a further closeMenu() during the teardown returns
    // at the test above.
    hwnd_ = nullptr;
    // The window's last messages (losing the capture among them) no longer
    // reach this object.
    StopRouting<&PopupMenu::onMessage>(window);
    KillTimer(window, kSubmenuTimer);
    if (GetCapture() == window)
        ReleaseCapture();
    DestroyWindow(window);
}

void PopupMenu::choose(int value)
{
    // The choice is stored in the root because its open() is the one that returns to the caller;
    // closing the root closes the levels below it.
    PopupMenu& top = root();
    top.chosen_ = value;
    top.closeMenu();
}

std::optional<LRESULT> PopupMenu::onMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    // With the capture held the pointer may be left of or above the window; these macros keep
    // negative coordinates negative. The point has a meaning for mouse messages alone.
    const POINT client{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT: {
        const BufferedPaint buffer(hwnd_);
        paint(buffer.dc());
        return 0;
    }
    // Painting fills the whole window, so a separate erase would just flicker.
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_MOUSEMOVE: onMouseMove(client); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: onButtonDown(client, false); return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: onButtonDown(client, true); return 0;
    case WM_LBUTTONUP: onButtonUp(client, false); return 0;
    case WM_RBUTTONUP: onButtonUp(client, true); return 0;
    case WM_CAPTURECHANGED:
        // Another program or window took the mouse: no click outside would
        // reach the menu any more.
        if (!inChain(reinterpret_cast<HWND>(lParam)))
            end();
        return 0;
    case WM_TIMER:
        if (wParam == kSubmenuTimer) {
            // A window timer repeats until it is killed, and the next call does not return until
            // the submenu has closed.
            KillTimer(hwnd_, kSubmenuTimer);
            openSubmenuOf(hovered_);
        }
        return 0;
    default: return std::nullopt;
    }
}

void PopupMenu::onMouseMove(POINT client)
{
    POINT screen = client;
    ClientToScreen(hwnd_, &screen);
    HWND under = WindowFromPoint(screen);
    // The capture sends mouse messages to one level even when the pointer is over another. It is
    // handed to that level, and the hovered item here stays as it is, so the item a submenu
    // belongs to remains lit.
    if (under != hwnd_ && IsMenuWindow(under) && inChain(under)) {
        if (GetCapture() == hwnd_)
            SetCapture(under);
        return;
    }
    setHovered(menus::ItemAt(layout_, {client.x, client.y}));
}

void PopupMenu::setHovered(int index)
{
    if (index == hovered_)
        return;
    // Leaving an item before the delay has passed must not open its submenu.
    KillTimer(hwnd_, kSubmenuTimer);
    const int previous = hovered_;
    if (previous >= 0 && openSubmenu_)
        openSubmenu_->closeMenu();
    hovered_ = index;
    if (previous >= 0) {
        // The old and the new item are marked for repainting; the other items keep their look.
        const RECT rect = itemRect(previous);
        InvalidateRect(hwnd_, &rect, FALSE);
    }
    if (index >= 0) {
        const RECT rect = itemRect(index);
        InvalidateRect(hwnd_, &rect, FALSE);
        if (entries_[static_cast<std::size_t>(index)].submenu)
            SetTimer(hwnd_, kSubmenuTimer, menus::popup::kSubmenuDelayMs, nullptr);
    }
}

void PopupMenu::openSubmenuOf(int index)
{
    if (index < 0 || openSubmenu_ || !hwnd_)
        return;
    PopupMenu* submenu = entries_[static_cast<std::size_t>(index)].submenu;
    if (!submenu)
        return;
    // The submenu overlaps this menu by 5 pixels and starts 3 above the item: with a width of 120
    // and an item top of 41, the client point is (115, 38).
    POINT at{layout_.width - 5, layout_.items[static_cast<std::size_t>(index)].top - 3};
    ClientToScreen(hwnd_, &at);
    // Set before open(), because messages handled in the nested loop find the submenu through this
    // link.
    openSubmenu_ = submenu;
    const int value = submenu->open(at);
    openSubmenu_ = nullptr;
    if (value != 0)
        choose(value);
}

void PopupMenu::onButtonDown(POINT client, bool right)
{
    RECT inside{};
    GetClientRect(hwnd_, &inside);
    if (PtInRect(&inside, client)) {
        if (hovered_ >= 0 && entries_[static_cast<std::size_t>(hovered_)].submenu && !openSubmenu_) {
            // The click replaces the delay, so the pending timer is dropped.
            KillTimer(hwnd_, kSubmenuTimer);
            openSubmenuOf(hovered_);
        }
        return;
    }
    POINT screen = client;
    ClientToScreen(hwnd_, &screen);
    if (inChain(WindowFromPoint(screen)))
        return;
    PopupMenu& top = root();
    // The copy stays callable even if the handler changes the one stored in the menu. The chain
    // closes first, so the handler can open a new menu.
    const std::function<void(POINT)> rightPress = top.outsideRightPress_;
    end();
    if (right) {
        if (rightPress)
            rightPress(screen);
        return;
    }
    // The press belongs to the window under the pointer: it is made again.
    INPUT press{};
    // end() has released the capture, so the repeated press can reach the window below. No
    // position is given: it happens where the pointer is now.
    press.type = INPUT_MOUSE;
    press.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    SendInput(1, &press, sizeof(press));
}

void PopupMenu::onButtonUp(POINT client, bool right)
{
    PopupMenu& top = root();
    // The flags are read from the root because the release may arrive at a level other than the
    // one that was opened first.
    bool& ignore = right ? top.ignoreRightRelease_ : top.ignoreLeftRelease_;
    if (ignore) {
        ignore = false;
        return;
    }
    RECT inside{};
    GetClientRect(hwnd_, &inside);
    if (PtInRect(&inside, client)) {
        // An item with value 0 leaves the menu open.
        if (hovered_ >= 0 && entries_[static_cast<std::size_t>(hovered_)].value != 0)
            choose(entries_[static_cast<std::size_t>(hovered_)].value);
        return;
    }
    POINT screen = client;
    ClientToScreen(hwnd_, &screen);
    if (!inChain(WindowFromPoint(screen)))
        end();
}

void PopupMenu::onKey(wchar_t key)
{
    // The loop that received the key may belong to an outer level, so the walk goes down to the
    // last open submenu.
    PopupMenu* innermost = this;
    while (innermost->openSubmenu_)
        innermost = innermost->openSubmenu_;
    const int index = menus::ItemForKey(innermost->layout_, key);
    if (index >= 0)
        choose(innermost->entries_[static_cast<std::size_t>(index)].value);
}

RECT PopupMenu::itemRect(int index) const
{
    const menus::PopupItem& item = layout_.items[static_cast<std::size_t>(index)];
    return RECT{0, item.top, layout_.width, item.top + kBackgroundHeight};
}

void PopupMenu::paint(HDC dc) const
{
    const RECT all{0, 0, layout_.width, layout_.height};
    // The border is drawn after the fill, and the items stay clear of it.
    FillSolid(dc, all, kWhite);
    HBRUSH border = CreateSolidBrush(GetSysColor(COLOR_MENUTEXT));
    FrameRect(dc, &all, border);
    DeleteObject(border);
    for (std::size_t i = 0; i < layout_.items.size(); ++i)
        paintItem(dc, static_cast<int>(i));
}

void PopupMenu::paintItem(HDC dc, int index) const
{
    const menus::PopupItem& item = layout_.items[static_cast<std::size_t>(index)];
    const Entry& entry = entries_[static_cast<std::size_t>(index)];
    // With a width of 120 the item background ends before x = 118, leaving one white column beside
    // the border at 119.
    const int right = layout_.width - 2;
    if (item.flags & menus::flag::kSeparator) {
        Line(dc, 1, item.top + 2, layout_.width - 1, item.top + 2, GetSysColor(COLOR_MENUTEXT));
        return;
    }
    const bool hovered = index == hovered_;
    // Beside an icon the highlight starts at 21, directly after the icon frame, which covers
    // columns 3 to 20.
    const RECT background{entry.icon ? kBackgroundLeftWithIcon : kBackgroundLeft, item.top, right,
                          item.top + kBackgroundHeight};
    FillSolid(dc, background, hovered ? GetSysColor(COLOR_HIGHLIGHT) : kWhite);
    if (entry.icon) {
        const RECT frame{kIconFrameLeft, item.top, kIconFrameRight + 1, item.top + 17};
        FillSolid(dc, frame, kWhite);
        if (hovered) {
            const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
            // Light left and top edges with dark right and bottom ones make the frame look raised.
            Line(dc, frame.left, frame.bottom - 1, frame.left, frame.top, light);
            Line(dc, frame.left, frame.top, frame.right - 1, frame.top, light);
            Line(dc, frame.right - 1, frame.top, frame.right - 1, frame.bottom - 1, shadow);
            Line(dc, frame.right - 1, frame.bottom - 1, frame.left - 1, frame.bottom - 1, shadow);
        }
        DrawIconEx(dc, kIconLeft, item.top + 1, entry.icon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
    }
    COLORREF text = kBlack;
    // Hovering takes precedence over grey, so a grey item under the pointer has the highlight text
    // colour.
    if (hovered)
        text = GetSysColor(COLOR_HIGHLIGHTTEXT);
    else if (item.flags & menus::flag::kGrey)
        text = GetSysColor(COLOR_GRAYTEXT);
    SetTextColor(dc, text);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, Fonts().forFlags(item.flags));
    RECT textRect{kTextLeft, item.top, right, item.top + menus::popup::kItemHeight};
    const std::wstring wide = platform::toWide(item.text);
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &textRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    SelectObject(dc, oldFont);
    if (entry.submenu) {
        const COLORREF arrow = hovered ? GetSysColor(COLOR_HIGHLIGHTTEXT) : kBlack;
        const int middle = item.top + menus::popup::kItemHeight / 2;
        // The strokes run from the tip to the left and grow by one pixel at both ends: 1, 3, 5 and
        // 7 pixels high. With a width of 120 they stand at x = 113, 112, 111 and 110.
        for (int stroke = 0; stroke < 4; ++stroke) {
            const int x = layout_.width - kArrowTipFromRight - stroke;
            Line(dc, x, middle - stroke, x, middle + stroke + 1, arrow);
        }
    }
}

}
