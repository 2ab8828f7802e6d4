/*
 * Decides whether a header press toggles a check box, fits a column or is left to the header.
 */
#include "core/display/header_press.h"

namespace quillon {

namespace {

constexpr int kDividerReachLeft = 8;
constexpr int kDividerReachRight = 7;

}

HeaderPress HeaderPressAt(int x, bool doubleClick, int boxColumn, const std::vector<int>& dividers)
{
    if (boxColumn < 0)
        return {};
    if (doubleClick) {
        for (int column = 0; column < static_cast<int>(dividers.size()); ++column) {
            const int divider = dividers[static_cast<std::size_t>(column)];
            // A divider at 200 answers from 192 to 207; where two ranges overlap, the left column
            // wins.
            if (x >= divider - kDividerReachLeft && x <= divider + kDividerReachRight)
                return {HeaderPress::Kind::FitColumn, column};
        }
    }
    return {HeaderPress::Kind::ToggleBox, boxColumn};
}

}
