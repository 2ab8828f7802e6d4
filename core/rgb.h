#pragma once

namespace quillon {

// A colour as red, green and blue, 0-255 each.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

}
