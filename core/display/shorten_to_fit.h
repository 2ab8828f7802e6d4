#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quillon {

// The text as a label of limited width shows it: whole when it fits,
// otherwise its beginning followed by "...", dropping one more character
// from the end until `fits` accepts it. Characters are whole UTF-8
// sequences; with nothing left to drop the result is "...".
std::string ShortenToFit(std::string_view text, const std::function<bool(std::string_view)>& fits);

}
