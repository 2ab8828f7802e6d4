// The preset manager's list: pruning at every fill, the limit on "New",
// finding a line's preset, moves and removal with the rows that use it.
#include "core/presets/preset_manager.h"

#include "job_list_fixture.h"

#include <gtest/gtest.h>

namespace quillon::presets {
namespace {

using settings::CPresets;
using test::JobListFixture;

// Runs the preset manager on lists whose entries carry just a name, and checks both what it
// returns and what it leaves in the list. The manager works on the fixture's own vector, so a test
// can replace the contents after construction and read changes straight from it. Job rows refer to
// presets by position, not by name, so the last two tests also check what a move or a removal does
// to the rows.
std::vector<CPresets> Named(std::initializer_list<std::string> names)
{
    std::vector<CPresets> presets;
    for (const std::string& name : names)
        {
        CPresets preset;
        preset.Name = name;
        presets.push_back(preset);
    }
    return presets;
}

std::vector<std::string> NamesOf(const std::vector<CPresets>& presets)
{
    std::vector<std::string> names;
    for (const CPresets& preset : presets)
        names.push_back(preset.Name);
    return names;
}

struct ManagerFixture : JobListFixture {
    explicit ManagerFixture(std::vector<CPresets> stored) : presets(std::move(stored)) {}
    // Must stay declared above the manager: members are initialised in declaration order, and the
    // manager is built on this vector and on the rows adapter.
    std::vector<CPresets> presets;
    JobListPresetReferences rows{list};
    PresetManager manager{presets, rows};
};

TEST(PresetManagerFill, DropsEmptyAndOverlongNamesForGood)
{
    const std::string forty(40, 'x'), fortyOne(41, 'y');
    // 40 characters of two bytes each are still 40 characters.
    std::string fortyWide;
    // The result is 80 bytes long, so a limit counted in bytes would drop this name and fail the
    // test.
    for (int i = 0; i < 40; ++i)
        fortyWide += "\xC3\xA9";
    ManagerFixture f(Named({"Movies", "", fortyOne, forty, "Series", fortyWide}));
    EXPECT_EQ(f.manager.fill(), (std::vector<std::string>{"Movies", forty, "Series", fortyWide}));
    EXPECT_EQ(NamesOf(f.presets), (std::vector<std::string>{"Movies", forty, "Series", fortyWide}))
        << "the following presets move up";
}

TEST(PresetManagerNew, IsRefusedAtTwentyPresetsAndAbove)
{
    for (int count : {0, 19, 20, 23}) {
        ManagerFixture f({});
        // Filled behind the manager's back, since 20 and 23 presets have to exist before the
        // refusal can be asked for. A list above the limit is a real case: loading accepts more
        // than twenty stored presets.
        f.presets = std::vector<CPresets>(static_cast<std::size_t>(count), Named({"p"}).front());
        const std::optional<std::string> refusal = f.manager.refuseNew();
        if (count < 20) {
            EXPECT_FALSE(refusal) << count;
        } else {
            ASSERT_TRUE(refusal) << count;
            EXPECT_EQ(*refusal, "No more than 20 presets allowed.\r\nPlease edit or delete an existing preset.");
        }
    }
}

TEST(PresetManagerLines, FindTheFirstPresetOfExactlyThatName)
{
    ManagerFixture f(Named({"Movies", "movies", "Movies"}));
    // The name is also at position 2; the lower position wins.
    EXPECT_EQ(f.manager.positionOf("Movies"), 0);
    EXPECT_EQ(f.manager.positionOf("movies"), 1);
    EXPECT_EQ(f.manager.positionOf("MOVIES"), -1);
}

struct MoveCase {
    int line;
    bool up;
    // The line to select after the move, or nullopt when nothing moved, which includes line -1.
    std::optional<int> selected;
    std::vector<std::string> order;
};

class PresetManagerMove : public testing::TestWithParam<MoveCase> {};

TEST_P(PresetManagerMove, SwapsWithTheNeighbourOrDoesNothingAtTheEnds)
{
    ManagerFixture f(Named({"A", "B", "C"}));
    const MoveCase& c = GetParam();
    EXPECT_EQ(c.up ? f.manager.moveUp(c.line) : f.manager.moveDown(c.line), c.selected);
    EXPECT_EQ(NamesOf(f.presets), c.order);
}

INSTANTIATE_TEST_SUITE_P(Cases, PresetManagerMove,
                         testing::Values(MoveCase{1, true, 0, {"B", "A", "C"}},
                                         MoveCase{0, true, std::nullopt, {"A", "B", "C"}},
                                         MoveCase{-1, true, std::nullopt, {"A", "B", "C"}},
                                         MoveCase{0, false, 1, {"B", "A", "C"}},
                                         MoveCase{2, false, std::nullopt, {"A", "B", "C"}},
                                         MoveCase{-1, false, std::nullopt, {"A", "B", "C"}},
                                         MoveCase{1, false, 2, {"A", "C", "B"}}));

TEST(PresetManagerMoveRows, KeepTheirPositionAndSoFollowTheOtherPreset)
{
    ManagerFixture f(Named({"Movies", "Series"}));
    // The row gets preset index 0, "Movies". The move swaps the presets but leaves the index
    // alone, so 0 then means "Series".
    f.list.CreateRow(test::FolderCandidate(0));
    EXPECT_EQ(f.manager.moveDown(0), 1);
    EXPECT_EQ(settings::PresetAt(f.presets, f.list.rowAt(0)->presetIndex)->Name, "Series");
}

TEST(PresetManagerRemove, DetachesTheRowsOfThatPresetOnly)
{
    ManagerFixture f(Named({"Movies", "Series", "Anime", "Docs"}));
    for (int index : {1, 2, -1, 1})
        f.list.CreateRow(test::FolderCandidate(index));
    // Drops redraws recorded while the rows were created, so that the list below holds just those
    // of the removal.
    f.view.redrawnRows.clear();
    f.manager.remove(1);
    std::vector<int> indexes;
    for (int row = 0; row < f.list.rowCount(); ++row)
        indexes.push_back(f.list.rowAt(row)->presetIndex);
    // Rows 0 and 3 used preset 1 and are detached. Row 1 keeps index 2, which meant "Anime" before
    // the removal and means "Docs" after it.
    EXPECT_EQ(indexes, (std::vector<int>{-1, 2, -1, -1}));
    EXPECT_EQ(NamesOf(f.presets), (std::vector<std::string>{"Movies", "Anime", "Docs"}));
    EXPECT_EQ(f.view.redrawnRows, (std::vector<int>{0, 3, 0, 1, 2, 3})) << "the rows detached, then the whole list";

    f.manager.remove(7);
    EXPECT_EQ(f.presets.size(), 3u) << "no preset at that position";
}

}
}
