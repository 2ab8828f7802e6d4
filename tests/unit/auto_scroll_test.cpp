// The bands above and below the job list where a row drag scrolls it.
#include "core/display/auto_scroll.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// Probes points on and just past the edges of the scroll bands around a list, and checks which
// zone each hits and that zone's step and interval. No zone is expected in the middle of the list,
// beyond the bands or beside it.
struct ZoneCase {
    int x, y;
    std::optional<int> zone;
    int step;
    int intervalMs;
};

// A list from (10, 100) to (410, 300).
TEST(AutoScroll, PointsFallIntoTheirBand)
{
    const auto zones = AutoScrollZones(10, 100, 410, 300);
    // At the top, y 100 to 116 is zone 0 and y 76 to 99 is the faster zone 2.
    const ZoneCase cases[] = {
        {10, 100, 0, -16, 100},  {410, 116, 0, -16, 100}, {200, 117, std::nullopt, 0, 0},
        {200, 300, 1, 16, 100},  {200, 316, 1, 16, 100},  {200, 317, 3, 16, 50},
        {200, 340, 3, 16, 50},   {200, 341, std::nullopt, 0, 0}, {200, 99, 2, -16, 50},
        {200, 76, 2, -16, 50},   {200, 75, std::nullopt, 0, 0},  {9, 100, std::nullopt, 0, 0},
        {411, 300, std::nullopt, 0, 0}, {200, 200, std::nullopt, 0, 0},
    };
    for (const ZoneCase& c : cases) {
        const std::optional<int> zone = ZoneAt(zones, c.x, c.y);
        EXPECT_EQ(zone, c.zone) << c.x << "," << c.y;
        // Guards the index, as an empty zone has no step to look up.
        if (zone && c.zone) {
            EXPECT_EQ(zones[static_cast<std::size_t>(*zone)].step, c.step) << c.x << "," << c.y;
            EXPECT_EQ(zones[static_cast<std::size_t>(*zone)].intervalMs, c.intervalMs) << c.x << "," << c.y;
        }
    }
}

}
}
