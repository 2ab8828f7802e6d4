/*
 * Restyles a static control already on a dialog: attach gives it an underlined font and a subclass
 * for the cursor, while colour and clicked are called with a control and answer only for that
 * label.
 */
#include "app/win/link_label.h"

#include "app/win/web_access.h"

#include <commctrl.h>

namespace quillon::app {

namespace {

constexpr COLORREF kLinkColour = RGB(97, 125, 247);

}

LinkLabel::~LinkLabel()
{
    if (label_)
        RemoveWindowSubclass(label_, procedure, 0);
    if (font_)
        DeleteObject(font_);
}

void LinkLabel::attach(HWND label, std::string target)
{
    label_ = label;
    target_ = std::move(target);
    LOGFONTW look{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)), sizeof(look), &look);
    // Only the underline changes in the copy, so the label keeps the face and size it had.
    look.lfUnderline = TRUE;
    font_ = CreateFontIndirectW(&look);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SetWindowSubclass(label, procedure, 0, 0);
}

HBRUSH LinkLabel::colour(HWND control, HDC dc) const
{
    if (!label_ || control != label_)
        return nullptr;
    SetTextColor(dc, kLinkColour);
    // Lets the returned brush show behind the letters.
    SetBkMode(dc, TRANSPARENT);
    return GetSysColorBrush(COLOR_BTNFACE);
}

bool LinkLabel::clicked(HWND control) const
{
    if (!label_ || control != label_)
        return false;
    WebAccess::instance().open(GetParent(label_), target_);
    return true;
}

LRESULT CALLBACK LinkLabel::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_SETCURSOR) {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        // TRUE ends the message here; passing it on would let the default handling set the cursor
        // again.
        return TRUE;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

}
