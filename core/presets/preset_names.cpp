/*
 * Decides whether a preset name may be saved and supplies the message for a refusal. The check and
 * the message draw on one table of forbidden characters, so a change to it reaches both.
 */
#include "core/presets/preset_names.h"

#include <algorithm>
#include <cctype>

namespace quillon::presets {

namespace {

constexpr char kForbidden[] = {'\\', '/', ':', '*', '?', '"', '<', '>', '|'};

std::string Lower(std::string text)
{
    // The lambda takes an unsigned char because tolower is undefined for negative values other
    // than EOF. Bytes are converted one at a time, so a multi-byte UTF-8 letter is not case-folded
    // as a whole.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string ForbiddenList()
{
    std::string list;
    for (char c : kForbidden) {
        if (!list.empty())
            list += ' ';
        list += c;
    }
    return list;
}

bool IsDuplicate(const std::vector<settings::CPresets>& presets, const std::string& name, int editedPosition)
{
    const std::string lowered = Lower(name);
    for (std::size_t i = 0; i < presets.size(); ++i) {
        // Skipping the edited position lets a preset keep its own name; -1 skips none.
        if (static_cast<int>(i) != editedPosition && Lower(presets[i].Name) == lowered)
            return true;
    }
    return false;
}

}

std::size_t NameLength(const std::string& utf8)
{
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: the two bytes C3 A9
    // make one character.
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

NameProblem CheckPresetName(const std::vector<settings::CPresets>& presets, const std::string& name,
                            int editedPosition)
{
    // The table has no terminating zero, so the string is built from its two ends.
    if (name.find_first_of(std::string(std::begin(kForbidden), std::end(kForbidden))) != std::string::npos)
        return NameProblem::ForbiddenCharacter;
    if (IsDuplicate(presets, name, editedPosition))
        return NameProblem::Duplicate;
    if (name.empty())
        return NameProblem::Empty;
    return NameProblem::None;
}

std::string NameProblemText(NameProblem problem)
{
    switch (problem) {
    case NameProblem::ForbiddenCharacter:
        return "Name cannot contain any of the following characters:\r\n" + ForbiddenList();
    case NameProblem::Duplicate: return "Preset allready exists.\r\nPlease choose another name.";
    case NameProblem::Empty: return "You must set a name";
    case NameProblem::None: break;
    }
    return {};
}

bool SelectsNameText(NameProblem problem)
{
    return problem == NameProblem::ForbiddenCharacter || problem == NameProblem::Duplicate;
}

}
