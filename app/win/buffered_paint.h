#pragma once

#include <windows.h>

namespace quillon::app {

// WM_PAINT drawn off screen first and copied in one step, for windows that
// repaint often (a progress bar on a fast timer, a menu under the pointer):
// nothing flickers. Paint the client area on dc(); the destructor shows it.
class BufferedPaint {
public:
    explicit BufferedPaint(HWND window);
    ~BufferedPaint();
    BufferedPaint(const BufferedPaint&) = delete;
    BufferedPaint& operator=(const BufferedPaint&) = delete;

    HDC dc() const { return memory_; }
    const RECT& client() const { return client_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC screen_ = nullptr;
    RECT client_{};
    HDC memory_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
};

}
