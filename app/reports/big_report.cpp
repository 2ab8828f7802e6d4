/*
 * Keeps a report window alive between uses: it is created once, filled by setLines(), brought up
 * by showActivated() and only hidden on closing. onInit() prepares the list and restores the saved
 * placement; after that every WM_SIZE runs layout(), which places the list and grip and lets the
 * derived report move its buttons. The placement is saved when the window is destroyed, not when
 * it is hidden.
 */
#include "app/reports/big_report.h"

#include "app/res/resource.h"
#include "app/win/saved_placement.h"
#include "platform/text.h"

#include <algorithm>

namespace quillon::app {

BigReport::~BigReport()
{
    if (hwnd_)
        DestroyWindow(hwnd_);
}

bool BigReport::makeWindow(HWND owner, int templateId)
{
    // An existing window counts as success and is kept, so owner and templateId matter only for
    // the call that creates it.
    return hwnd_ || create(owner, templateId);
}

void BigReport::showActivated()
{
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd_);
    shown_ = true;
}

void BigReport::hide()
{
    if (hwnd_)
        ShowWindow(hwnd_, SW_HIDE);
    shown_ = false;
}

bool BigReport::onInit()
{
    const int small = GetSystemMetrics(SM_CXSMICON);
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APPLICATION_ICON),
                                                     IMAGE_ICON, small, small, LR_SHARED)));
    SendMessageW(list(), LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_DOUBLEBUFFER | LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    // Only a starting width; setLines() replaces it with a measured one.
    column.cx = 100;
    SendMessageW(list(), LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    // Restored before layout(), so the controls are placed for the final size.
    RestorePlacement(hwnd_, placement_);
    layout();
    return true;
}

void BigReport::setLines(const std::vector<std::pair<std::string, int>>& lines, const std::vector<std::string>& measured)
{
    HWND listWindow = list();
    // Redrawing is off while the lines are replaced, which avoids flicker and a repaint for each
    // insert. It has to be turned on again below, followed by a full repaint.
    SendMessageW(listWindow, WM_SETREDRAW, FALSE, 0);
    SendMessageW(listWindow, LVM_DELETEALLITEMS, 0, 0);
    int index = 0;
    for (const auto& [text, image] : lines) {
        // A local copy that can be written to, because pszText is not const; the list copies the
        // text during the insert.
        std::wstring wide = platform::toWide(text);
        LVITEMW line{};
        line.mask = LVIF_TEXT | LVIF_IMAGE;
        line.iItem = index++;
        line.pszText = wide.data();
        line.iImage = image;
        SendMessageW(listWindow, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&line));
    }
    int widest = 0;
    for (const std::string& text : measured) {
        const std::wstring wide = platform::toWide(text);
        widest = std::max(widest, static_cast<int>(SendMessageW(listWindow, LVM_GETSTRINGWIDTHW, 0,
                                                                reinterpret_cast<LPARAM>(wide.c_str()))));
    }
    // With a widest text of 300 pixels and a scroll bar of 17 the column becomes 325 wide.
    SendMessageW(listWindow, LVM_SETCOLUMNWIDTH, 0, widest + GetSystemMetrics(SM_CXVSCROLL) + 8);
    SendMessageW(listWindow, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(listWindow, nullptr, TRUE);
}

std::vector<std::pair<int, std::string>> BigReport::listedLines() const
{
    std::vector<std::pair<int, std::string>> lines;
    // A report that was never opened has no window and so no lines.
    if (!hwnd_)
        return lines;
    const int count = static_cast<int>(SendMessageW(list(), LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // Holds 1023 characters and the closing null; a longer line comes back cut.
        wchar_t text[1024] = {};
        LVITEMW line{};
        line.mask = LVIF_TEXT | LVIF_IMAGE;
        line.iItem = i;
        line.pszText = text;
        line.cchTextMax = static_cast<int>(std::size(text));
        SendMessageW(list(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&line));
        lines.emplace_back(line.iImage, platform::toUtf8(text));
    }
    return lines;
}

void BigReport::layout()
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int grip = GetSystemMetrics(SM_CXVSCROLL);
    // The margin keeps room for buttons: a client height of 400 with a margin of 40 gives a list
    // 360 high.
    MoveWindow(list(), 0, 0, client.right, client.bottom - listBottomMargin(), TRUE);
    // Placed on top because it can overlap the list's lower right corner.
    SetWindowPos(item(IDC_REPORT_GRIP), HWND_TOP, client.right - grip, client.bottom - grip, grip, grip, 0);
    layoutButtons(client);
}

bool BigReport::onCommand(int id, int, HWND)
{
    // Escape arrives as IDCANCEL too. Hiding in place of destroying keeps the lines and the window
    // for the next time.
    if (id != IDCANCEL)
        return false;
    hide();
    return true;
}

std::optional<INT_PTR> BigReport::onMessage(UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case WM_SIZE: layout(); return 0;
    case WM_CLOSE: hide(); return 0;
    case WM_DESTROY: SavePlacement(hwnd_, placement_); return std::nullopt;
    default: return std::nullopt;
    }
}

}
