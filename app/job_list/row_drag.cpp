/*
 * Moves rows of a list view by dragging: begin captures the mouse, move marks the row under the
 * pointer and starts scroll timers, and release drops the rows or cancel gives up. hover_ names
 * the marked row, and setHover changes it together with the rows' highlight flags. The timers
 * belong to the list window, whose owner must pass their ids to onTimer.
 */
#include "app/job_list/row_drag.h"

#include "core/job_list/job_list.h"
#include "core/job_list/list_editing.h"

#include <commctrl.h>

namespace quillon::app {

namespace {

constexpr int kDragCursor = 134;

}

void RowDrag::attach(HWND list, JobList& rows, UINT_PTR firstTimer)
{
    list_ = list;
    rows_ = &rows;
    firstTimer_ = firstTimer;
    cursor_ = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kDragCursor));
}

void RowDrag::redrawRow(int row) const
{
    ListView_RedrawItems(list_, row, row);
}

bool RowDrag::begin(int row)
{
    if (!rows_->idle() || !rows_->rowAt(row))
        return false;
    // The list's size now, after the saved placement and any resizing.
    RECT client{};
    GetClientRect(list_, &client);
    zones_ = AutoScrollZones(client.left, client.top, client.right, client.bottom);
    start_ = row;
    dragging_ = true;
    hover_ = -1;
    SetCapture(list_);
    return true;
}

void RowDrag::setHover(int row)
{
    if (CListItem* previous = rows_->rowAt(hover_)) {
        previous->dropHighlight = false;
        redrawRow(hover_);
    }
    hover_ = row;
    if (CListItem* now = rows_->rowAt(hover_)) {
        now->dropHighlight = true;
        redrawRow(hover_);
    }
}

void RowDrag::move(POINT point)
{
    if (!rows_->idle())
        return;
    // Scrolling is of use only when there are more rows than fit on one page.
    if (rows_->rowCount() > ListView_GetCountPerPage(list_)) {
        lastPoint_ = point;
        if (const std::optional<int> zone = ZoneAt(zones_, point.x, point.y)) {
            SetTimer(list_, firstTimer_ + static_cast<UINT_PTR>(*zone),
                     static_cast<UINT>(zones_[static_cast<std::size_t>(*zone)].intervalMs), nullptr);
            // Zone 2 with a first timer of 101 runs timer 103 and sets bit value 4.
            zoneTimers_ |= 1u << *zone;
        }
    }
    POINT screen = point;
    ClientToScreen(list_, &screen);
    // The captured mouse reports moves from outside the list too, so the window under the pointer
    // has to be looked up.
    if (WindowFromPoint(screen) != list_) {
        if (hover_ >= 0) {
            ListView_Scroll(list_, 0, -16);
            setHover(-1);
        } else {
            for (int row = 0; row < rows_->rowCount(); ++row)
                rows_->rowAt(row)->dropHighlight = false;
            InvalidateRect(list_, nullptr, FALSE);
        }
        SetCursor(LoadCursorW(nullptr, IDC_NO));
        return;
    }
    LVHITTESTINFO hit{};
    hit.pt = point;
    const int row = ListView_HitTest(list_, &hit);
    setHover(row);
    SetCursor(hover_ >= 0 && cursor_ ? cursor_ : LoadCursorW(nullptr, IDC_NO));
}

bool RowDrag::onTimer(UINT_PTR timer)
{
    if (timer < firstTimer_ || timer >= firstTimer_ + zones_.size())
        return false;
    tick(static_cast<int>(timer - firstTimer_));
    return true;
}

void RowDrag::tick(int zone)
{
    const AutoScrollZone& band = zones_[static_cast<std::size_t>(zone)];
    // move starts zone timers but does not stop them; each ends itself at its first tick after the
    // pointer has left its zone.
    if (dragging_ && rows_->idle() && ZoneAt(zones_, lastPoint_.x, lastPoint_.y) == zone) {
        ListView_Scroll(list_, 0, band.step);
    } else {
        KillTimer(list_, firstTimer_ + static_cast<UINT_PTR>(zone));
        zoneTimers_ &= ~(1u << zone);
    }
}

void RowDrag::stopZoneTimers()
{
    for (UINT_PTR zone = 0; zone < zones_.size(); ++zone)
        KillTimer(list_, firstTimer_ + zone);
    zoneTimers_ = 0;
}

void RowDrag::cancel()
{
    // The capture is not released here, because the list calls this when another window has
    // already taken it.
    dragging_ = false;
    stopZoneTimers();
    setHover(-1);
}

void RowDrag::release(POINT point)
{
    // Must come before ReleaseCapture, which sends WM_CAPTURECHANGED at once; the list would take
    // a drag still active for a lost one and cancel it, resetting hover_ before the drop reads it.
    dragging_ = false;
    ReleaseCapture();
    stopZoneTimers();
    SetFocus(list_);
    POINT screen = point;
    ClientToScreen(list_, &screen);
    if (WindowFromPoint(screen) == list_)
        DropRows(*rows_, start_, hover_);
    else
        setHover(-1);
    hover_ = -1;
}

}
