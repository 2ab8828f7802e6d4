// The preset editor's name checks: which problem wins, and the texts shown.
#include "core/presets/preset_names.h"

#include <gtest/gtest.h>

namespace quillon::presets {
namespace {

using settings::CPresets;

// Checks proposed preset names against a fixed list of three presets, then the message for each
// problem, whether the name text gets selected, and how a name's length is counted. The name cases
// all run through one parameterised test, which passes the list, the name and the edited position
// to the check and compares the single problem returned.
std::vector<CPresets> Named(std::initializer_list<const char*> names)
{
    std::vector<CPresets> presets;
    for (const char* name : names)
        {
        CPresets preset;
        preset.Name = name;
        presets.push_back(preset);
    }
    return presets;
}

struct NameCase {
    const char* what;
    const char* name;
    // Position of the preset being edited, or -1 for a new one. The duplicate check passes over
    // this entry, so "SERIES HD" is accepted at position 1, where "Series HD" itself stands, while
    // "series hd" at position 0 is a duplicate.
    int editedPosition;
    NameProblem expected;
};

class PresetNameCheck : public testing::TestWithParam<NameCase> {};

TEST_P(PresetNameCheck, GivesTheFirstProblemInTheEditorsOrder)
{
    const std::vector<CPresets> presets = Named({"Movies to NAS", "Series HD", "Test only"});
    EXPECT_EQ(CheckPresetName(presets, GetParam().name, GetParam().editedPosition), GetParam().expected)
        << GetParam().what;
}

// The duplicate check ignores letter case, unlike the manager's lookup by name, which tells
// "Movies" from "movies". A single blank counts as a name because nothing is trimmed before the
// test for empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, PresetNameCheck,
    testing::Values(
        NameCase{"a new name", "Anime 1080p", -1, NameProblem::None},
        NameCase{"backslash", "Movies\\HD", -1, NameProblem::ForbiddenCharacter},
        NameCase{"slash", "a/b", -1, NameProblem::ForbiddenCharacter},
        NameCase{"colon before the duplicate check", "Series HD:", -1, NameProblem::ForbiddenCharacter},
        NameCase{"asterisk", "*", -1, NameProblem::ForbiddenCharacter},
        NameCase{"question mark", "why?", -1, NameProblem::ForbiddenCharacter},
        NameCase{"double quote", "\"q\"", -1, NameProblem::ForbiddenCharacter},
        NameCase{"less-than", "a<b", -1, NameProblem::ForbiddenCharacter},
        NameCase{"greater-than", "a>b", -1, NameProblem::ForbiddenCharacter},
        NameCase{"vertical bar", "a|b", -1, NameProblem::ForbiddenCharacter},
        NameCase{"same name", "Series HD", -1, NameProblem::Duplicate},
        NameCase{"another letter case", "series hd", -1, NameProblem::Duplicate},
        NameCase{"the edited preset's own name in another case", "SERIES HD", 1, NameProblem::None},
        NameCase{"another preset's name while editing", "series hd", 0, NameProblem::Duplicate},
        NameCase{"empty", "", -1, NameProblem::Empty},
        NameCase{"empty while editing", "", 2, NameProblem::Empty},
        NameCase{"blanks are a name", " ", -1, NameProblem::None}));

TEST(PresetNameTexts, AreTheEditorsMessages)
{
    EXPECT_EQ(NameProblemText(NameProblem::ForbiddenCharacter),
              "Name cannot contain any of the following characters:\r\n\\ / : * ? \" < > |");
    EXPECT_EQ(NameProblemText(NameProblem::Duplicate), "Preset allready exists.\r\nPlease choose another name.");
    EXPECT_EQ(NameProblemText(NameProblem::Empty), "You must set a name");
    // Selecting the text helps where there is something to overtype; an empty name has none.
    EXPECT_TRUE(SelectsNameText(NameProblem::ForbiddenCharacter));
    EXPECT_TRUE(SelectsNameText(NameProblem::Duplicate));
    EXPECT_FALSE(SelectsNameText(NameProblem::Empty));
}

TEST(PresetNameLength, CountsCharactersNotBytes)
{
    EXPECT_EQ(NameLength(""), 0u);
    EXPECT_EQ(NameLength("Filme"), 5u);
    // Thirteen bytes but eight characters: three letters, one of two bytes, a letter, a blank and
    // two of three bytes each.
    EXPECT_EQ(NameLength("Fil\xC3\xA9s \xE6\x98\xA0\xE7\x94\xBB"), 8u);
}

}
}
