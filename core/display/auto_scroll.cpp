/*
 * Lays out the scroll bands around a list and finds the one under the pointer.
 */
#include "core/display/auto_scroll.h"

namespace quillon {

namespace {

constexpr int kStep = 16;

}

std::array<AutoScrollZone, 4> AutoScrollZones(int left, int top, int right, int bottom)
{
    // With top = 100, y from 100 to 116 scrolls every 100 ms and from 76 to 99 every 50 ms.
    return {{
        {left, top, right, top + 16, -kStep, 100},
        {left, bottom, right, bottom + 16, kStep, 100},
        {left, top - 24, right, top - 1, -kStep, 50},
        {left, bottom + 17, right, bottom + 40, kStep, 50},
    }};
}

std::optional<int> ZoneAt(const std::array<AutoScrollZone, 4>& zones, int x, int y)
{
    // Should bands overlap in a very low list, the first one wins.
    for (int i = 0; i < static_cast<int>(zones.size()); ++i) {
        const AutoScrollZone& zone = zones[static_cast<std::size_t>(i)];
        if (x >= zone.left && x <= zone.right && y >= zone.top && y <= zone.bottom)
            return i;
    }
    return std::nullopt;
}

}
