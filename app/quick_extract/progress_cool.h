#pragma once

#include "core/rgb.h"

#include <windows.h>

#include <optional>

namespace quillon::app {

// A progress bar painted by the program: a grey frame with a darker inner
// edge, a light background, the filled share in the bar colour and the value
// with "%" centred, in the text colour over the filled part and black over
// the rest.
class CProgressCool {
public:
    CProgressCool() = default;
    CProgressCool(const CProgressCool&) = delete;
    CProgressCool& operator=(const CProgressCool&) = delete;
    ~CProgressCool();

    void attach(HWND bar);
    void setColours(Rgb bar, Rgb text);
    // 0 to 100; repaints only when the value changes.
    void setValue(int value);
    int value() const { return value_; }

private:
    std::optional<LRESULT> onBarMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void paint(HDC dc, const RECT& rect) const;

    HWND bar_ = nullptr;
    int value_ = 0;
    COLORREF barColour_ = RGB(0x32, 0x6E, 0xD2);
    COLORREF textColour_ = RGB(255, 255, 255);
};

}
