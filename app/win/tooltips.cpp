/*
 * Wraps one tooltip window that serves many controls. create must run first, because add and
 * activate send their messages to the window it makes.
 */
#include "app/win/tooltips.h"

#include "platform/text.h"

#include <commctrl.h>

namespace quillon::app {

void Tooltips::create(HWND owner, int maxWidth, int showMs)
{
    owner_ = owner;
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    // A maximum width also lets long text wrap onto several lines.
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, maxWidth);
    SendMessageW(tooltip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, showMs);
}

void Tooltips::add(HWND control, const std::string& text)
{
    std::wstring wide = platform::toWide(text);
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // uId holds a window handle, and the tooltip subclasses that control to see the mouse itself,
    // so no message relay is needed.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = owner_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = wide.data();
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void Tooltips::activate(bool on)
{
    active_ = on;
    SendMessageW(tooltip_, TTM_ACTIVATE, on ? TRUE : FALSE, 0);
}

}
