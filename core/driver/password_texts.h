#pragma once

#include <string>
#include <string_view>

namespace quillon {

// The number followed by "st", "nd" or "rd" for 1, 2 and 3 and "th" for any
// other number (so 21 gives "21th", as the program has always said).
std::string Ordinal(int number);

// The path after the base folder and its separator, for report texts. The
// base is looked for anywhere in the path, but the cut counts from the
// path's start; a path without it comes back unchanged.
std::string RelativeName(std::string_view path, std::string_view base);

}
