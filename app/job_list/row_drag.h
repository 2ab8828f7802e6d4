#pragma once

#include "core/display/auto_scroll.h"

#include <windows.h>

#include <array>

namespace quillon {
class JobList;
}

namespace quillon::app {

// Rows dragged inside the job list, while the list is idle: the row under
// the pointer is marked as the drop target, the list scrolls while the
// pointer stays in one of the auto-scroll zones above or below it (one
// timer of the list per zone), and the release drops the rows there.
class RowDrag {
public:
    // The zones' timers are `firstTimer` and the three numbers after it.
    void attach(HWND list, JobList& rows, UINT_PTR firstTimer);
    // False when the list is at work or the row does not exist.
    bool begin(int row);
    // WM_MOUSEMOVE and WM_LBUTTONUP of the list while dragging.
    void move(POINT point);
    void release(POINT point);
    // The drag ends without a drop.
    void cancel();
    // WM_TIMER of the list; false for a timer not of the zones.
    bool onTimer(UINT_PTR timer);

    bool active() const { return dragging_; }
    // The row marked as the drop target, -1 for none.
    int hover() const { return hover_; }
    // The zones whose timer runs, one bit per zone.
    unsigned zoneTimers() const { return zoneTimers_; }

private:
    void tick(int zone);
    void stopZoneTimers();
    void setHover(int row);
    void redrawRow(int row) const;

    HWND list_ = nullptr;
    JobList* rows_ = nullptr;
    UINT_PTR firstTimer_ = 0;
    HCURSOR cursor_ = nullptr;
    std::array<AutoScrollZone, 4> zones_{};
    bool dragging_ = false;
    int start_ = -1;
    int hover_ = -1;
    POINT lastPoint_{};
    unsigned zoneTimers_ = 0;
};

}
