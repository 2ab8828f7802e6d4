#pragma once

#include "platform/paths.h"

#include <string>
#include <string_view>

namespace quillon {

// Path rules are written once with the platform's separator. Windows-only
// rules (bare drives, network paths) follow from the platform and are tested
// under Wine.
using platform::kPathSeparator;

// The text after the last "." anywhere in the path, ASCII lower-cased; empty
// without a ".". A dot only in a folder name gives a tail with separators,
// which passes no extension list.
std::string ExtensionOf(std::string_view path);

// The text after the last separator; the whole path without one.
std::string NameOf(std::string_view path);

// The text before the last separator; a bare drive ("X:") gets its separator back.
std::string FolderOf(std::string_view path);

// Whether the path names an existing directory; a network path ("\\server\share")
// is taken with a trailing separator.
bool IsFolder(std::string_view path);

// Whether the path names an existing regular file (a link is followed).
bool IsFile(std::string_view path);

// ASCII lower case, the case rule of extension lists and of path comparisons.
std::string LowerCase(std::string_view text);

}
