#pragma once

#include "core/menus/popup_layout.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillon::app {

// The program's own pop-up menu window (class "fpmMenuClass"), one object
// per menu level. A top-level menu holds the mouse capture while it is
// open; a submenu opens after the pointer has rested on its item for a
// moment, or at once on a click. The menu runs its own message loop, so
// open() returns only when the menu has closed.
class PopupMenu {
public:
    PopupMenu() = default;
    ~PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    // Flags of core/menus/menu_model.h; value 0 chooses nothing. The menu
    // does not own the icon.
    void addItem(int flags, const std::string& text, int value, HICON icon = nullptr);
    void addSubmenu(const std::string& text, PopupMenu& submenu, HICON icon = nullptr);

    // Shows the menu at a screen point and returns the value chosen, 0 when
    // the menu closed without a choice.
    int open(POINT at);
    // Closes the whole chain without a choice; open() then returns 0.
    void end();
    bool isOpen() const { return hwnd_ != nullptr; }
    HWND hwnd() const { return hwnd_; }
    const menus::PopupLayout& layout() const { return layout_; }
    // The submenu open below this level, null when none is.
    const PopupMenu* openSubmenu() const { return openSubmenu_; }

    // Called with the screen point of a right press outside the menus, once
    // the chain has closed (the owner decides what the press means).
    void setOutsideRightPress(std::function<void(POINT)> handler) { outsideRightPress_ = std::move(handler); }

private:
    struct Entry {
        HICON icon = nullptr;
        int value = 0;
        PopupMenu* submenu = nullptr;
    };

    std::optional<LRESULT> onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    PopupMenu& root();
    bool inChain(HWND window);
    void layOut();
    void runLoop();
    void closeMenu();
    void choose(int value);
    void setHovered(int index);
    void openSubmenuOf(int index);
    void onMouseMove(POINT client);
    void onButtonDown(POINT client, bool right);
    void onButtonUp(POINT client, bool right);
    void onKey(wchar_t key);
    RECT itemRect(int index) const;
    void paint(HDC dc) const;
    void paintItem(HDC dc, int index) const;

    std::vector<Entry> entries_;
    menus::PopupLayout layout_;
    PopupMenu* parent_ = nullptr;
    PopupMenu* openSubmenu_ = nullptr;
    HWND hwnd_ = nullptr;
    int hovered_ = -1;
    int chosen_ = 0;
    bool running_ = false;
    bool ignoreLeftRelease_ = false;
    bool ignoreRightRelease_ = false;
    std::function<void(POINT)> outsideRightPress_;
};

}
