/*
 * Paints a percentage bar over a standard progress control by taking over its messages. attach()
 * comes first: it stores the window and routes its messages to onBarMessage(), which answers each
 * WM_PAINT by calling paint() on an off-screen buffer. setColours() and setValue() change the
 * stored state and invalidate the window, so drawing happens later, when that paint message
 * arrives. The destructor ends the routing, as the handler refers to this object.
 */
#include "app/quick_extract/progress_cool.h"

#include "app/win/buffered_paint.h"
#include "app/win/subclass.h"

#include <commctrl.h>

#include <string>
#include <utility>

namespace quillon::app {

namespace {

constexpr COLORREF kFrame = RGB(0xA0, 0xA0, 0xA0);
constexpr COLORREF kInnerEdge = RGB(0x69, 0x69, 0x69);
constexpr COLORREF kBackground = RGB(0xE0, 0xE0, 0xE0);

void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    // ETO_OPAQUE with a text length of 0 fills the rectangle in the background colour, so no brush
    // has to be made and freed.
    SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

void Frame(HDC dc, RECT rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(dc, &rect, brush);
    DeleteObject(brush);
}

}

CProgressCool::~CProgressCool()
{
    if (bar_)
        StopRouting<&CProgressCool::onBarMessage>(bar_);
}

void CProgressCool::attach(HWND bar)
{
    bar_ = bar;
    SendMessageW(bar_, PBM_SETRANGE32, 0, 100);
    RouteMessages<&CProgressCool::onBarMessage>(bar_, *this);
}

void CProgressCool::setColours(Rgb bar, Rgb text)
{
    barColour_ = RGB(bar.red, bar.green, bar.blue);
    textColour_ = RGB(text.red, text.green, text.blue);
    InvalidateRect(bar_, nullptr, FALSE);
}

void CProgressCool::setValue(int value)
{
    value = value < 0 ? 0 : value > 100 ? 100 : value;
    if (value == value_)
        return;
    value_ = value;
    // The control keeps the value too, for accessibility and the tests.
    SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(value_), 0);
    InvalidateRect(bar_, nullptr, FALSE);
}

void CProgressCool::paint(HDC dc, const RECT& rect) const
{
    Frame(dc, rect, kFrame);
    RECT inner = rect;
    InflateRect(&inner, -1, -1);
    Frame(dc, inner, kInnerEdge);
    InflateRect(&inner, -1, -1);
    RECT filled = inner;
    // Multiplied before dividing, since value_ / 100 alone would be 0 below 100. A bar 200 pixels
    // wide has an inner width of 196 after the two edges, so 50 fills 98.
    filled.right = inner.left + (inner.right - inner.left) * value_ / 100;
    RECT rest = inner;
    rest.left = filled.right;
    Fill(dc, filled, barColour_);
    Fill(dc, rest, kBackground);

    const std::wstring text = std::to_wstring(value_) + L"%";
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(GetParent(bar_), WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    // The same text is drawn once for each part, centred in the whole inner area but clipped to
    // that part, so a digit lying across the boundary changes colour in the middle.
    for (const auto& [part, colour] : {std::pair{filled, textColour_}, std::pair{rest, RGB(0, 0, 0)}}) {
        // At 0 the filled part is empty and at 100 the rest is.
        if (part.right <= part.left)
            continue;
        SaveDC(dc);
        IntersectClipRect(dc, part.left, part.top, part.right, part.bottom);
        SetTextColor(dc, colour);
        RECT centred = inner;
        DrawTextW(dc, text.c_str(), -1, &centred, format);
        // Drops this part's clip, which would otherwise be intersected with the next one and leave
        // nothing to draw on.
        RestoreDC(dc, -1);
    }
    SelectObject(dc, oldFont);
}

std::optional<LRESULT> CProgressCool::onBarMessage(HWND window, UINT message, WPARAM, LPARAM)
{
    switch (message) {
    // Reports the background as erased, because paint() covers the whole area and erasing first
    // would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        // Drawn off screen first: the 5 ms timer repaints often.
        const BufferedPaint buffer(window);
        paint(buffer.dc(), buffer.client());
        return 0;
    }
    default: return std::nullopt;
    }
}

}
