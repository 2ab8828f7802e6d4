#include "shellext/portable/command_table.h"

#include <array>

namespace quillon::shellext {
namespace {

constexpr std::array<Command, kCommandCount> kCommands = {{
    {L"addtoquillon", L"?AddToQN?", 0},
    {L"extracthere", L"?QuickExtractHere?", 1},
    {L"extracthere_wc", L"?QuickExtractHereWC?", 2},
    {L"extractto", L"?QuickExtractTo?", 3},
    {L"preset1", L"?Preset1?", 4},
    {L"preset2", L"?Preset2?", 5},
    {L"preset3", L"?Preset3?", 6},
    {L"preset4", L"?Preset4?", 7},
    {L"preset5", L"?Preset5?", 8},
    {L"preset6", L"?Preset6?", 9},
    {L"preset7", L"?Preset7?", 10},
    {L"preset8", L"?Preset8?", 11},
    {L"preset9", L"?Preset9?", 12},
    {L"preset10", L"?Preset10?", 13},
    {L"preset11", L"?Preset11?", 14},
    {L"preset12", L"?Preset12?", 15},
    {L"preset13", L"?Preset13?", 16},
    {L"preset14", L"?Preset14?", 17},
    {L"preset15", L"?Preset15?", 18},
    {L"preset16", L"?Preset16?", 19},
    {L"preset17", L"?Preset17?", 20},
    {L"preset18", L"?Preset18?", 21},
    {L"preset19", L"?Preset19?", 22},
    {L"preset20", L"?Preset20?", 23},
}};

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
    return offset >= 0 && offset < kCommandCount ? &kCommands[static_cast<size_t>(offset)] : nullptr;
}

std::optional<int> offsetOfVerb(std::wstring_view verb)
{
    for (const Command& command : kCommands) {
        if (equalIgnoringCase(command.verb, verb))
            return command.offset;
    }
    return std::nullopt;
}

std::wstring_view keywordAt(int offset)
{
    const Command* command = commandAt(offset);
    return command ? command->keyword : L"NULL";
}

}
