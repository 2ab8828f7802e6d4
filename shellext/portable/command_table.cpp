/*
 * Keeps one table of all commands and answers lookups by offset or by verb. A command's place in
 * the array equals its offset, so commandAt indexes directly, while offsetOfVerb compares the
 * verbs one after another. keywordAt builds on commandAt.
 */
#include "shellext/portable/command_table.h"

#include "protocol/widened.h"

#include <array>

namespace quillon::shellext {
namespace {

using Commands = std::array<Command, kCommandCount>;

Commands makeCommands()
{
    // The order of these rows must follow the offsets 0 to 3, or an offset would fetch another
    // command's keyword.
    Commands commands = {{
        {L"addtoquillon", protocol::Widened(protocol::kAddToQuillon), kAddToQuillon},
        {L"extracthere", protocol::Widened(protocol::kQuickExtractHere), kQuickExtractHere},
        {L"extracthere_wc", protocol::Widened(protocol::kQuickExtractHereWithCleanup), kQuickExtractHereWithCleanup},
        {L"extractto", protocol::Widened(protocol::kQuickExtractTo), kQuickExtractTo},
    }};
    for (int number = 1; number <= kMaxPresets; ++number) {
        // Preset 1 goes to index 4 and preset 3 to index 6.
        const int offset = kFirstPreset + number - 1;
        commands[static_cast<size_t>(offset)] = {
            L"preset" + std::to_wstring(number), protocol::Widened(protocol::PresetKeyword(number)), offset};
    }
    return commands;
}

const Commands& commands()
{
    // Built at the first call and kept, so pointers and views into it stay valid after a lookup
    // returns.
    static const Commands table = makeCommands();
    return table;
}

wchar_t lower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool equalIgnoringCase(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

}

const Command* commandAt(int offset)
{
    // Both bounds are checked before the cast, as a negative offset would become a huge index.
    return offset >= 0 && offset < kCommandCount ? &commands()[static_cast<size_t>(offset)] : nullptr;
}

std::optional<int> offsetOfVerb(std::wstring_view verb)
{
    for (const Command& command : commands()) {
        if (equalIgnoringCase(command.verb, verb))
            return command.offset;
    }
    return std::nullopt;
}

std::wstring_view keywordAt(int offset)
{
    const Command* command = commandAt(offset);
    return command ? std::wstring_view(command->keyword) : std::wstring_view(L"NULL");
}

}
