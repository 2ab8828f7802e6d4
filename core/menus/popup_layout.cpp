/*
 * Works out the size and place of a pop-up menu and which item a pointer position or a key means,
 * purely from the arguments and with no state kept. LayOutPopup has to run before ItemAt, which
 * relies on the tops, heights and window size filled in there; ItemForKey needs only flags and
 * texts.
 */
#include "core/menus/popup_layout.h"

#include "core/menus/menu_model.h"

#include <algorithm>

namespace quillon::menus {

namespace {

char32_t AsciiLower(char32_t c)
{
    return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c;
}

}

PopupLayout LayOutPopup(std::vector<PopupItem> items)
{
    PopupLayout layout;
    int top = popup::kFirstTop;
    int widest = 0;
    for (PopupItem& item : items) {
        // Item, separator, item get the tops 3, 20 and 25; the running top ends at 42, so the
        // window is 44 high.
        item.top = top;
        item.height = item.flags & flag::kSeparator ? popup::kSeparatorHeight : popup::kItemHeight;
        top += item.height;
        widest = std::max(widest, item.textWidth);
    }
    layout.width = widest + popup::kWidthBeyondText;
    layout.height = top + popup::kBottomMargin;
    layout.items = std::move(items);
    return layout;
}

Point PlacePopup(Point at, int width, int height, const Area& workArea)
{
    // A menu 100 wide asked for at x = 950 with the right edge at 1000 moves to 900; one wider
    // than the area starts at the left edge and runs over on the right.
    if (at.x + width > workArea.right)
        at.x = std::max(workArea.left, workArea.right - width);
    if (at.y + height > workArea.bottom)
        at.y = std::max(workArea.top, workArea.bottom - height);
    return at;
}

int ItemAt(const PopupLayout& layout, Point point)
{
    // Measured from the edge pixels on all four sides: 0 and width - 1 (height - 1).
    if (point.x <= popup::kEdge || point.y <= popup::kEdge || point.x >= layout.width - 1 - popup::kEdge ||
        point.y >= layout.height - 1 - popup::kEdge)
        return -1;
    for (std::size_t i = 0; i < layout.items.size(); ++i) {
        const PopupItem& item = layout.items[i];
        if (point.y >= item.top && point.y < item.top + item.height)
            return item.flags & (flag::kSeparator | flag::kNotSelectable) ? -1 : static_cast<int>(i);
    }
    return -1;
}

int ItemForKey(const PopupLayout& layout, char32_t key)
{
    for (std::size_t i = 0; i < layout.items.size(); ++i) {
        const PopupItem& item = layout.items[i];
        if (item.flags & (flag::kSeparator | flag::kNotSelectable | flag::kGrey))
            continue;
        const std::size_t mark = item.text.find('&');
        if (mark == std::string::npos || mark + 1 >= item.text.size())
            continue;
        // A byte of 0x80 or more is only part of a UTF-8 character, so it is not compared with a
        // whole code point. The first item that matches wins.
        const auto marked = static_cast<unsigned char>(item.text[mark + 1]);
        if (marked < 0x80 && AsciiLower(marked) == AsciiLower(key))
            return static_cast<int>(i);
    }
    return -1;
}

}
