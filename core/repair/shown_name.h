#pragma once

#include <string>
#include <string_view>

namespace quillon::repair {

// A text that holds names from check files, made safe to show on one line:
// control characters (C0, DEL, C1), line and paragraph separators and bytes
// that are not UTF-8 become visible escapes ("\x1B", "\u0085", "\xFF"); the
// rest, backslashes included, stays as it is.
std::string ShownOnOneLine(std::string_view text);

}
