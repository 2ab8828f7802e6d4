#pragma once

#include "protocol/commands.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillon::shellext {

// Command offsets, added to the first identifier the shell grants.
inline constexpr int kAddToQuillon = 0;
inline constexpr int kQuickExtractHere = 1;
inline constexpr int kQuickExtractHereWithCleanup = 2;
inline constexpr int kQuickExtractTo = 3;
inline constexpr int kFirstPreset = 4;  // preset N has offset N + 3
using protocol::kMaxPresets;
inline constexpr int kCommandCount = kFirstPreset + kMaxPresets;

// One command the shell and scripts can name.
struct Command {
    std::wstring verb;
    std::wstring keyword;  // what Quillon.exe is started with
    int offset;
};

// The command at an offset, or null.
const Command* commandAt(int offset);
// The offset of a verb, compared ignoring letter case.
std::optional<int> offsetOfVerb(std::wstring_view verb);
// The keyword for an offset; "NULL" for an offset that names no command.
std::wstring_view keywordAt(int offset);

}
