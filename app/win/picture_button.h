#pragma once

#include <windows.h>

#include <optional>

namespace quillon::app {

// An owner-drawn button showing one of three icons: under the mouse,
// normal, disabled.
class PictureButton {
public:
    PictureButton() = default;
    PictureButton(const PictureButton&) = delete;
    PictureButton& operator=(const PictureButton&) = delete;
    ~PictureButton();

    void attach(HWND button, int mouseIcon, int normalIcon, int disabledIcon);
    // WM_DRAWITEM of the parent for this button.
    void draw(const DRAWITEMSTRUCT& item) const;
    HWND hwnd() const { return button_; }

private:
    std::optional<LRESULT> onButtonMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HICON load(int id) const;

    HWND button_ = nullptr;
    int iconSize_ = 32;
    HICON mouse_ = nullptr;
    HICON normal_ = nullptr;
    HICON disabled_ = nullptr;
    bool hot_ = false;
};

}
