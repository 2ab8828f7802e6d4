// A left press in the job list's header: the check boxes toggle on every
// pixel, a double click near a divider fits the column instead.
#include "core/display/header_press.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

using Kind = HeaderPress::Kind;

TEST(HeaderPress, BoxesToggleOnEveryPixelAndADoubleClickNearADividerFits)
{
    // Columns 230, 43, 65, 80 wide: dividers at 230, 273, 338, 418. The Test
    // box (column 2) lies 6 pixels right of the divider at 273.
    const std::vector<int> dividers{230, 273, 338, 418};
    struct Case {
        int x;
        bool doubleClick;
        int box;
        HeaderPress press;
    } cases[] = {
        {279, false, 2, {Kind::ToggleBox, 2}},  // the box's first pixel, inside the divider's zone
        {280, false, 2, {Kind::ToggleBox, 2}},
        {294, false, 2, {Kind::ToggleBox, 2}},  // its last pixel
        {279, true, 2, {Kind::FitColumn, 1}},   // 6 right of the divider
        {280, true, 2, {Kind::FitColumn, 1}},   // 7 right
        {281, true, 2, {Kind::ToggleBox, 2}},   // 8 right: the box's own double click
        {294, true, 2, {Kind::ToggleBox, 2}},
        {330, true, 3, {Kind::FitColumn, 2}},   // 8 left of the next divider
        {329, true, 3, {Kind::ToggleBox, 3}},
        {275, false, -1, {}},                   // outside a box: the header's own course
        {275, true, -1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeaderPressAt(c.x, c.doubleClick, c.box, dividers), c.press) << c.x << (c.doubleClick ? " double" : "");
}

}
}
