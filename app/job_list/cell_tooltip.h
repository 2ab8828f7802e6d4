#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

namespace quillon::app {

// The tooltip of one job list cell, shown where the pointer rests and
// hidden when it moves to another cell or the time is up.
class CellTooltip {
public:
    CellTooltip() = default;
    ~CellTooltip();
    CellTooltip(const CellTooltip&) = delete;
    CellTooltip& operator=(const CellTooltip&) = delete;

    void create(HWND list, int maxWidth);
    void show(const std::string& text, POINT screen);
    void hide();
    // The text showing now, empty when none.
    const std::string& shown() const { return text_; }

private:
    TOOLINFOW tool();

    HWND list_ = nullptr;
    HWND tip_ = nullptr;
    std::string text_;
    std::wstring wide_;
};

}
