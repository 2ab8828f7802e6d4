#pragma once

#include "platform/posix/registry_tree.h"

#include <string>
#include <string_view>

namespace quillon::platform::posix {

// The text form of a registry tree, in the manner of a .reg file, UTF-8:
//
//   [Software\Veldmark\Quillon\Settings]
//   "ColumnSize"="230;43;65;80;70;230;"
//   "CheckUpdates"=dword:00000001
//   "Password"=hex:98,be,c5,2f,58,fb,f5,5b
//
// Quoted text escapes "\\", "\"" and control bytes as "\xHH"; a value that
// fits none of the plain forms is written as hex(<type>):<bytes>. Reading is
// lenient: a line it cannot read is skipped, so a damaged file loses only
// that line.
std::string writeRegistryText(const RegistryTree& tree);
void readRegistryText(std::string_view text, RegistryTree& into);

}
