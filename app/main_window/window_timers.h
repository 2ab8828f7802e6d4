#pragma once

#include <windows.h>

#include <functional>

namespace quillon::app {

// The main window's timers: the beat that redraws the progress of the row
// at work, and the animation of the window's small icon (Ctrl+X).
class WindowTimers {
public:
    // `progressTick` runs at each beat; false stops the beat.
    void attach(HWND window, std::function<bool()> progressTick);
    void startProgress();
    void stopProgress();
    // From the first picture of the animation; the program's icon comes back at its end.
    void startIconAnimation();
    // WM_TIMER of the window.
    void onTimer(UINT_PTR timer);

private:
    void animateIcon();

    HWND window_ = nullptr;
    std::function<bool()> progressTick_;
    int iconTick_ = -1;
};

}
