/*
 * Shows one tracking tooltip at positions chosen by the caller rather than by the tooltip control.
 * create() registers a single tool, and show() and hide() switch it on and off. A text_ that is
 * not empty means the tip is showing.
 */
#include "app/job_list/cell_tooltip.h"

#include "platform/text.h"

#include <commctrl.h>

namespace quillon::app {

namespace {

// Below the pointer, clear of the arrow.
constexpr int kBelowPointer = 20;

}

CellTooltip::~CellTooltip()
{
    if (tip_)
        DestroyWindow(tip_);
}

// The structure points into wide_, so it has to be built after wide_ changes and used before it
// changes again. The window and uId must stay the same in each message, as they identify the tool.
TOOLINFOW CellTooltip::tool()
{
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = list_;
    tool.uId = 1;
    tool.lpszText = wide_.data();
    return tool;
}

void CellTooltip::create(HWND list, int maxWidth)
{
    list_ = list;
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, list, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    // Setting a width also lets the control break long text into several lines.
    SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, maxWidth);
    wide_ = L" ";
    TOOLINFOW info = tool();
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void CellTooltip::show(const std::string& text, POINT screen)
{
    // Ends the previous tip first, so an empty text simply leaves nothing showing.
    hide();
    if (text.empty())
        return;
    text_ = text;
    wide_ = platform::toWide(text);
    TOOLINFOW info = tool();
    SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    // Placed before activation so the tip does not appear at its old spot; a pointer at y 300 puts
    // it at 320.
    SendMessageW(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(screen.x, screen.y + kBelowPointer));
    SendMessageW(tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
}

void CellTooltip::hide()
{
    // Without a tip showing there is nothing to send, which also makes a call before create()
    // harmless.
    if (text_.empty())
        return;
    text_.clear();
    TOOLINFOW info = tool();
    SendMessageW(tip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
}

}
