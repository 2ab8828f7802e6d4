#pragma once

#include <string>
#include <vector>

namespace quillon::menus {

// The geometry and keys of the program's pop-up menu window, in pixels of
// the menu's own window.
namespace popup {
constexpr int kFirstTop = 3;
constexpr int kSeparatorHeight = 5;
constexpr int kItemHeight = 17;
constexpr int kWidthBeyondText = 42;
constexpr int kBottomMargin = 2;
// The pointer must lie more than this far inside the window to hover.
constexpr int kEdge = 2;
constexpr int kSubmenuDelayMs = 200;
}

struct PopupItem {
    int flags = 0;
    std::string text;
    int textWidth = 0;  // as measured in the item's font
    int top = 0;        // set by LayOutPopup
    int height = 0;
};

struct PopupLayout {
    std::vector<PopupItem> items;
    int width = 0;
    int height = 0;
};

// Stacks the items from the top and sizes the window to the widest text.
PopupLayout LayOutPopup(std::vector<PopupItem> items);

struct Area {
    int left, top, right, bottom;
};
struct Point {
    int x, y;
    bool operator==(const Point&) const = default;
};

// Where a menu asked for at `at` shows: moved left or up so that it stays
// inside the work area, never beyond its left or top edge.
Point PlacePopup(Point at, int width, int height, const Area& workArea);

// The item under a point of the window, -1 for none (near the edge, or an
// item that cannot be chosen or hovered).
int ItemAt(const PopupLayout& layout, Point point);

// The item whose "&" key is `key` (letter case ignored), -1 for none;
// separators, labels and grey items have no key.
int ItemForKey(const PopupLayout& layout, char32_t key);

}
