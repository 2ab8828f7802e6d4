#pragma once

#include "settings/presets.h"

#include <string>
#include <vector>

namespace quillon::presets {

// A preset name is at most this many characters; the manager drops a
// stored preset with a longer one.
constexpr std::size_t kMaxNameLength = 40;

// Characters, not bytes: the name edit limits what is typed the same way.
std::size_t NameLength(const std::string& utf8);

// Why Save refuses a name, in the order the checks are made.
enum class NameProblem { None, ForbiddenCharacter, Duplicate, Empty };

// The first problem of `name` for the preset at `editedPosition` (-1 for a
// new one): a forbidden character, then another preset of the same name
// ignoring letter case, then an empty name.
NameProblem CheckPresetName(const std::vector<settings::CPresets>& presets, const std::string& name,
                            int editedPosition);

// The message Save shows for a problem (error icon).
std::string NameProblemText(NameProblem problem);

// After the message the name edit takes the focus; its text is selected
// too, except for an empty name.
bool SelectsNameText(NameProblem problem);

}
