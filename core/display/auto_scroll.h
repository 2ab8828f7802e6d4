#pragma once

#include <array>
#include <optional>

namespace quillon {

// A band above or below the job list where a row drag scrolls the list:
// while the pointer stays in it, `step` pixels (negative: up) every
// `intervalMs`. Bounds are inclusive; the bands reach beyond the list so
// that a pointer just past its edge scrolls faster.
struct AutoScrollZone {
    int left, top, right, bottom;
    int step;
    int intervalMs;
};

// The four zones of a list whose client rectangle is given, taken when a
// drag begins.
std::array<AutoScrollZone, 4> AutoScrollZones(int left, int top, int right, int bottom);

// The zone (0 to 3) the point lies in.
std::optional<int> ZoneAt(const std::array<AutoScrollZone, 4>& zones, int x, int y);

}
