#pragma once

#include <windows.h>

#include <string>

namespace quillon::app {

// One tooltip control for a window's controls.
class Tooltips {
public:
    void create(HWND owner, int maxWidth, int showMs);
    void add(HWND control, const std::string& text);
    void activate(bool on);
    HWND hwnd() const { return tooltip_; }

private:
    HWND owner_ = nullptr;
    HWND tooltip_ = nullptr;
};

}
