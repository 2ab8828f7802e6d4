/*
 * The constructor opens the paint cycle and a bitmap the size of the client area; the destructor
 * copies it out and closes the cycle.
 */
#include "app/win/buffered_paint.h"

namespace quillon::app {

BufferedPaint::BufferedPaint(HWND window) : window_(window)
{
    screen_ = BeginPaint(window_, &paint_);
    GetClientRect(window_, &client_);
    memory_ = CreateCompatibleDC(screen_);
    bitmap_ = CreateCompatibleBitmap(screen_, client_.right, client_.bottom);
    oldBitmap_ = SelectObject(memory_, bitmap_);
}

BufferedPaint::~BufferedPaint()
{
    BitBlt(screen_, 0, 0, client_.right, client_.bottom, memory_, 0, 0, SRCCOPY);
    // A bitmap still selected into a device context cannot be deleted.
    SelectObject(memory_, oldBitmap_);
    DeleteObject(bitmap_);
    DeleteDC(memory_);
    EndPaint(window_, &paint_);
}

}
