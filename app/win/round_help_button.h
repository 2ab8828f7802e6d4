#pragma once

#include <windows.h>

#include <optional>

namespace quillon::app {

// A small round owner-drawn help button: its window is cut to an ellipse
// and shows icon 532, or 531 while the mouse is on it or it is pressed.
class RoundHelpButton {
public:
    RoundHelpButton() = default;
    RoundHelpButton(const RoundHelpButton&) = delete;
    RoundHelpButton& operator=(const RoundHelpButton&) = delete;
    ~RoundHelpButton();

    // The button must have the BS_OWNERDRAW style. A dialog made again
    // attaches its new button; the last one is let go.
    void attach(HWND button);
    // WM_DRAWITEM of the parent for this button.
    void draw(const DRAWITEMSTRUCT& item) const;
    HWND hwnd() const { return button_; }

private:
    void detach();
    std::optional<LRESULT> onButtonMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND button_ = nullptr;
    int size_ = 16;
    HICON normal_ = nullptr;
    HICON lit_ = nullptr;
    bool hot_ = false;
};

}
