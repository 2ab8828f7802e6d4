/*
 * Holds the tooltip window, the owner its tools are registered under, and an on/off flag.
 */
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
    bool active() const { return active_; }
    HWND hwnd() const { return tooltip_; }

private:
    HWND owner_ = nullptr;
    HWND tooltip_ = nullptr;
    // A new tooltip control starts out active.
    bool active_ = true;
};

}
