#pragma once

#include <array>

namespace quillon {

// The status image list the job list, its header boxes, the tray icon and
// the error report draw from: the icon resource of each picture, by index.
inline constexpr std::array<int, 38> kStatusImageIcons{
    350, 151, 152, 150, 355, 163, 182, 179, 180, 181, 164, 165, 169, 170, 172, 174, 175, 176, 177,
    178, 272, 321, 293, 162, 383, 386, 308, 387, 498, 500, 502, 501, 503, 535, 171, 167, 168, 166};

}
