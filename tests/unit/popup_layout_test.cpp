// The pop-up menu window's geometry and keys: item places, where a menu
// opened near a screen edge shows, which point hovers which item.
#include "core/menus/popup_layout.h"

#include "core/menus/menu_model.h"

#include <gtest/gtest.h>

namespace quillon::menus {
namespace {

using flag::kBold;
using flag::kGrey;
using flag::kNotSelectable;
using flag::kSeparator;

// The extract-to menu with one history folder.
PopupLayout ExtractToLayout()
{
    return LayOutPopup({{kNotSelectable + kBold, "Select folder to extract to", 150},
                        {kSeparator, "", 0},
                        {0, "&Browse...", 60},
                        {0, "Extract to same folder", 120},
                        {kSeparator, "", 0},
                        {kNotSelectable + kBold, "History:", 45},
                        {0, "D:\\Films", 48},
                        {kGrey, "&Clear history", 70}});
}

TEST(PopupLayout, ItemsStackFromThreePixelsWithFivePixelSeparators)
{
    const PopupLayout layout = ExtractToLayout();
    std::vector<int> tops;
    for (const PopupItem& item : layout.items)
        tops.push_back(item.top);
    EXPECT_EQ(tops, (std::vector<int>{3, 20, 25, 42, 59, 64, 81, 98}));
    EXPECT_EQ(layout.width, 150 + 42) << "the widest text and 42 pixels";
    EXPECT_EQ(layout.height, 3 + 6 * 17 + 2 * 5 + 2);
}

TEST(PopupLayout, MenuNearAScreenEdgeMovesInsideTheWorkArea)
{
    const Area work{0, 0, 1024, 738};
    struct Case {
        Point at;
        Point shown;
    } cases[] = {
        {{100, 100}, {100, 100}},   // room enough
        {{950, 100}, {824, 100}},   // right edge on the work area's edge
        {{100, 700}, {100, 538}},   // bottom edge on the work area's edge
        {{990, 720}, {824, 538}},   // both
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlacePopup(c.at, 200, 200, work), c.shown) << c.at.x << "," << c.at.y;
    EXPECT_EQ(PlacePopup({10, 10}, 2000, 900, work), (Point{0, 0})) << "never beyond the left or top edge";
}

TEST(PopupLayout, OnlySelectableItemsMoreThanTwoPixelsInsideAreHovered)
{
    const PopupLayout layout = ExtractToLayout();
    struct Case {
        Point point;
        int item;
    } cases[] = {
        {{50, 10}, -1},   // the label
        {{50, 22}, -1},   // a separator
        {{50, 25}, 2},    // first row of "Browse..."
        {{50, 41}, 2},    // its last row
        {{50, 42}, 3},
        {{2, 30}, -1},    // two pixels from the left edge pixel 0
        {{3, 30}, 2},
        {{188, 30}, 2},
        {{189, 30}, -1},  // two pixels from the right edge pixel 191
        {{50, 100}, 7},   // a grey item can be hovered
        {{50, 113}, 7},
        {{50, 114}, -1},  // two pixels from the bottom edge pixel 116
        {{50, 400}, -1},  // below the menu
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemAt(layout, c.point), c.item) << c.point.x << "," << c.point.y;
}

TEST(PopupLayout, KeysChooseTheFirstItemMarkedWithThem)
{
    const PopupLayout layout = ExtractToLayout();
    EXPECT_EQ(ItemForKey(layout, U'b'), 2);
    EXPECT_EQ(ItemForKey(layout, U'B'), 2);
    EXPECT_EQ(ItemForKey(layout, U'c'), -1) << "a grey item has no key";
    EXPECT_EQ(ItemForKey(layout, U'x'), -1);
}

}
}
