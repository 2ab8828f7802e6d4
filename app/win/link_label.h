#pragma once

#include <windows.h>

#include <string>

namespace quillon::app {

// A static text shown as a web link: blue (97, 125, 247), underlined, the
// hand cursor over it; a click opens its target through WebAccess. The
// static needs SS_NOTIFY; its dialog hands over WM_CTLCOLORSTATIC and
// STN_CLICKED.
class LinkLabel {
public:
    LinkLabel() = default;
    ~LinkLabel();
    LinkLabel(const LinkLabel&) = delete;
    LinkLabel& operator=(const LinkLabel&) = delete;

    void attach(HWND label, std::string target);
    HWND hwnd() const { return label_; }
    // The colours of the label; nothing for another control.
    HBRUSH colour(HWND control, HDC dc) const;
    // True when the click was on this label.
    bool clicked(HWND control) const;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR data);

    HWND label_ = nullptr;
    HFONT font_ = nullptr;
    std::string target_;
};

}
