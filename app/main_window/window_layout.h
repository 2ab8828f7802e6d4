#pragma once

#include <windows.h>

#include <vector>

namespace quillon::app {

// The main window's layout: the buttons fixed at the top, the job list and
// the information box below them with a divider the user drags, a size grip
// in the corner, and the smallest size the window may take.
class WindowLayout {
public:
    // The buttons in their order from left to right.
    void attach(HWND window, HWND jobList, HWND infoBox, const std::vector<HWND>& buttons, int infoBoxHeight);
    void resize();
    void limit(MINMAXINFO& info) const;
    // Mouse messages of the window for the divider; true when taken.
    bool onMouse(UINT message, LPARAM lParam);
    bool onSetCursor();
    int infoBoxHeight() const { return infoBoxHeight_; }
    // The screen-density class by pixels per inch: 1, 2 or 3, which is also
    // the gap in pixels between the buttons; its margin is 8, 10 or 13.
    struct Density {
        int gap;
        int margin;
    };
    static Density DensityOf(int pixelsPerInch);

private:
    bool overDivider(POINT client) const;

    HWND window_ = nullptr;
    HWND jobList_ = nullptr;
    HWND infoBox_ = nullptr;
    HWND grip_ = nullptr;
    int margin_ = 8;
    int gap_ = 1;
    int listTop_ = 0;
    int infoBoxHeight_ = 92;
    int minWidth_ = 753;
    int minHeight_ = 190;
    int dividerTop_ = 0;
    bool dragging_ = false;
    int dragOffset_ = 0;
};

}
