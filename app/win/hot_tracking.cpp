/*
 * Turns mouse moves and leaves into a flag and repaints.
 */
#include "app/win/hot_tracking.h"

namespace quillon::app {

void TrackHot(HWND window, UINT message, bool& hot)
{
    if (message == WM_MOUSEMOVE && !hot) {
        hot = true;
        // A request yields a single WM_MOUSELEAVE, so each new entry asks again.
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
        TrackMouseEvent(&track);
        InvalidateRect(window, nullptr, FALSE);
    } else if (message == WM_MOUSELEAVE) {
        hot = false;
        InvalidateRect(window, nullptr, FALSE);
    }
}

}
