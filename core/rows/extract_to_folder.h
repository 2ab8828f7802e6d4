#pragma once

#include <string>
#include <string_view>

namespace quillon {

// An extract-to folder as the job list stores it: a bare drive ("X:") gets
// its separator, runs of separators become one, and a network path keeps
// its leading pair and ends with a separator.
std::string NormalizeExtractTo(std::string_view folder);

}
