#pragma once

#include <string>
#include <string_view>

namespace quillon::regtool {

// The installation passes the module's path as one unquoted argument: every
// "_" replaced by "?", then every blank by "_". This reverses it. A real path
// holds no "?", so the encoding is unambiguous.
std::wstring decodeModulePath(std::wstring_view encoded);

}
