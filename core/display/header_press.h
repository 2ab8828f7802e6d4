#pragma once

#include <vector>

namespace quillon {

// What a left press in the job list's header does.
struct HeaderPress {
    enum class Kind { Normal, ToggleBox, FitColumn } kind = Kind::Normal;
    int column = -1;

    bool operator==(const HeaderPress&) const = default;
};

// A press inside a column's check box (`boxColumn`, -1 when the press is in
// none) toggles that box, also on the pixels the header shares with a
// divider; only a double click within 8 pixels left or 7 pixels right of a
// divider fits the column left of that divider instead. Elsewhere the
// header has its normal course. `dividers` are the columns' right edges, in
// header coordinates.
HeaderPress HeaderPressAt(int x, bool doubleClick, int boxColumn, const std::vector<int>& dividers);

}
