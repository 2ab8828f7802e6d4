// Presets in the registry, the list operations of the preset dialogs, and
// how a row's options resolve through its preset.
#include "registry_under_test.h"
#include "settings/presets.h"
#include "settings/row_options.h"
#include "settings/stored_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillon::settings {
namespace {

// Writes presets to the test registry, by hand or through SavePresets, and reads them back through
// the load helper; the later tests work on plain vectors and settings records. Below this key,
// Size holds the count and the subkeys Preset1, Preset2 and so on hold one entry each, numbered
// from 1, while positions in the loaded vector start at 0. Rows keep such a position, so removing
// a preset goes with detaching its rows, and a row's option comes from its preset if the position
// is valid, otherwise from the row and the global settings.
const std::string kPresets = "Software\\Veldmark\\Quillon\\Presets";

// Leaves the other fields at their defaults. Repair and Nested default to 1, which the tests below
// rely on when they compare a loaded preset with one built here.
CPresets named(const std::string& name)
{
    CPresets preset;
    preset.Name = name;
    return preset;
}

std::vector<std::string> namesOf(const std::vector<CPresets>& presets)
{
    std::vector<std::string> names;
    for (const CPresets& preset : presets)
        names.push_back(preset.Name);
    return names;
}

std::vector<CPresets> load(platform::Registry& registry)
{
    CRegStore store(registry, CRegStore::Mode::Read);
    store.SetSection("Presets");
    // LoadPresets has to replace what the vector held. If it appended, "stale" would show up in
    // each comparison with an exact list.
    std::vector<CPresets> presets = {named("stale")};
    LoadPresets(store, presets);
    return presets;
}

class PresetStore : public test::RegistryTest {};

TEST_F(PresetStore, RoundTripKeepsEveryField)
{
    CPresets full;
    full.NFO = full.Subs = full.MainFolder = full.CleanUp = full.Sample = full.Covers = 1;
    full.Run = full.ShowInExplorer = 1;
    full.OutputPath = "D:\\Films\\Unpacked";
    // The arrow is a three-byte UTF-8 sequence, so the round trip also covers a name outside
    // ASCII.
    full.Name = "Films \xE2\x86\x92 D:";
    CPresets sameFolder = named("Here");
    sameFolder.OutputToInput = 1;
    sameFolder.OutputPath = " -- Extract to same folder --";
    CPresets testOnly = named("Test");
    testOnly.Test = testOnly.OutputToInput = 1;
    const std::vector<CPresets> saved = {full, sameFolder, testOnly};
    SavePresets(registry(), saved);
    EXPECT_EQ(dword(kPresets, "Size"), 3u);
    EXPECT_EQ(load(registry()), saved);
}

TEST_F(PresetStore, EntryWithoutANameIsDroppedAndTheNextMovesUp)
{
    setDword(kPresets, "Size", 3);
    setString(kPresets + "\\Preset1", "Name", "first");
    // Preset2 has a value but no name, and the missing name alone is enough to drop it.
    setDword(kPresets + "\\Preset2", "Test", 1);
    setString(kPresets + "\\Preset3", "Name", "third");
    setDword(kPresets + "\\Preset3", "CleanUp", 1);
    std::vector<CPresets> presets = load(registry());
    EXPECT_EQ(namesOf(presets), (std::vector<std::string>{"first", "third"}));
    // The third entry now stands at position 1 and has brought its own CleanUp along, so names and
    // values did not slip against each other.
    EXPECT_EQ(presets[1].CleanUp, 1);
}

TEST_F(PresetStore, MissingValuesStayZeroAndLoadCreatesTheEntryKeys)
{
    setDword(kPresets, "Size", 2);
    setString(kPresets + "\\Preset1", "Name", "only a name");
    std::vector<CPresets> presets = load(registry());
    EXPECT_EQ(presets, std::vector<CPresets>{named("only a name")});
    // Loading leaves a key behind for a position that Size counts, although the store was opened
    // for reading and the nameless entry itself was dropped.
    EXPECT_TRUE(keyExists(kPresets + "\\Preset2"));
}

// A preset stored before the release check existed has no Repair value: it
// reads as on, and its other values read as they always did.
TEST_F(PresetStore, RepairIsStoredAndAPresetWithoutTheValueReadsAsOn)
{
    const std::string old = kPresets + "\\Preset1";
    setDword(kPresets, "Size", 2);
    setString(old, "Name", "old");
    setDword(old, "CleanUp", 1);
    setDword(old, "Test", 0);
    setString(old, "OutputPath", "D:\\Out");
    CPresets noRepair = named("no repair");
    noRepair.Repair = 0;
    // The inner load runs before anything is written, so the old preset arrives with Repair
    // already filled in as 1, and saving then stores that 1 explicitly.
    SavePresets(registry(), {load(registry())[0], noRepair});
    EXPECT_EQ(dword(old, "Repair"), 1u);
    EXPECT_EQ(dword(kPresets + "\\Preset2", "Repair"), 0u);

    // Adds a third entry without the value next to two that now have it, so one load covers a
    // stored 1, a stored 0 and a missing value.
    setDword(kPresets, "Size", 3);
    setString(kPresets + "\\Preset3", "Name", "old too");
    const std::vector<CPresets> presets = load(registry());
    ASSERT_EQ(presets.size(), 3u);
    CPresets expected = named("old");
    expected.CleanUp = 1;
    expected.OutputPath = "D:\\Out";
    EXPECT_EQ(presets[0], expected);
    EXPECT_EQ(presets[0].Repair, 1);
    EXPECT_EQ(presets[1], noRepair);
    EXPECT_EQ(presets[2].Repair, 1);
}

// Likewise for nested archives: stored, and on for a preset that has no value.
TEST_F(PresetStore, NestedIsStoredAndAPresetWithoutTheValueReadsAsOn)
{
    setDword(kPresets, "Size", 1);
    setString(kPresets + "\\Preset1", "Name", "old");
    CPresets flat = named("flat");
    flat.Nested = 0;
    // As with Repair, loading supplies the missing 1 and saving writes it out; the preset with 0
    // shows that the default does not override a stored value.
    SavePresets(registry(), {load(registry())[0], flat});
    EXPECT_EQ(dword(kPresets + "\\Preset1", "Nested"), 1u);
    EXPECT_EQ(dword(kPresets + "\\Preset2", "Nested"), 0u);
    const std::vector<CPresets> presets = load(registry());
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[0].Nested, 1);
    EXPECT_EQ(presets[1], flat);
}

TEST_F(PresetStore, SavingTwoAfterFiveDeletesTheKeysUpToTwenty)
{
    SavePresets(registry(), {named("a"), named("b"), named("c"), named("d"), named("e")});
    // Lies just above the range that saving clears, to mark where the deletion stops.
    createKey(kPresets + "\\Preset21");
    SavePresets(registry(), {named("x"), named("y")});
    EXPECT_EQ(dword(kPresets, "Size"), 2u);
    EXPECT_EQ(string(kPresets + "\\Preset1", "Name"), "x");
    EXPECT_EQ(string(kPresets + "\\Preset2", "Name"), "y");
    // The first save created Preset3 to Preset5; they have to go, or a later larger Size would
    // bring the old entries back.
    for (int j = 3; j <= 20; ++j)
        EXPECT_FALSE(keyExists(kPresets + "\\Preset" + std::to_string(j))) << j;
    EXPECT_TRUE(keyExists(kPresets + "\\Preset21")) << "keys above 20 are never touched";
}

TEST_F(PresetStore, MoreThanTwentyStoredAllLoad)
{
    std::vector<CPresets> many;
    // Twenty limits the creation of new presets in the manager, not saving or loading, so a longer
    // list survives a round trip whole.
    for (int i = 1; i <= 23; ++i)
        many.push_back(named("p" + std::to_string(i)));
    SavePresets(registry(), many);
    EXPECT_EQ(load(registry()).size(), 23u);
}

TEST_F(PresetStore, SizeAboveTwoToThe31LoadsNothing)
{
    // More than 2147483647, the largest signed 32-bit number; the same bits read as signed give
    // -294967296. Such a count yields an empty list, and the stale entry goes too.
    setDword(kPresets, "Size", 4000000000u);
    EXPECT_TRUE(load(registry()).empty());
}

TEST_F(PresetStore, HugeSizeReadsAtMostTheListLimit)
{
    // Still fits a signed 32-bit number, so the sign does not stop it and the list limit has to.
    setDword(kPresets, "Size", 2000000000u);
    setString(kPresets + "\\Preset1", "Name", "first");
    EXPECT_EQ(namesOf(load(registry())), std::vector<std::string>{"first"});
    // Loading creates the keys it visits, so the last existing key shows how far it read: up to
    // the limit and not one further.
    EXPECT_TRUE(keyExists(kPresets + "\\Preset" + std::to_string(kMaxStoredListEntries)));
    EXPECT_FALSE(keyExists(kPresets + "\\Preset" + std::to_string(kMaxStoredListEntries + 1)));
}

TEST(PresetList, OperationsAtTheEdgesChangeNothing)
{
    std::vector<CPresets> presets = {named("a"), named("b"), named("c")};
    EXPECT_FALSE(MovePresetUp(presets, 0));
    EXPECT_FALSE(MovePresetDown(presets, 2));
    // With three presets the valid positions are 0 to 2, so 3 is the first one past the end.
    EXPECT_FALSE(RemovePreset(presets, 3));
    EXPECT_FALSE(RemovePreset(presets, -1));
    EXPECT_FALSE(ReplacePreset(presets, 3, named("z")));
    EXPECT_EQ(namesOf(presets), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(PresetList, OperationsOfThePresetDialogs)
{
    std::vector<CPresets> presets = {named("a"), named("b"), named("c")};
    AppendPreset(presets, named("d"));
    // "d" goes from position 3 to 2 and "c" takes its place. The steps build on each other, so
    // their order matters.
    EXPECT_TRUE(MovePresetUp(presets, 3));
    EXPECT_EQ(namesOf(presets), (std::vector<std::string>{"a", "b", "d", "c"}));
    EXPECT_TRUE(MovePresetDown(presets, 0));
    EXPECT_EQ(namesOf(presets), (std::vector<std::string>{"b", "a", "d", "c"}));
    EXPECT_TRUE(ReplacePreset(presets, 2, named("D")));
    EXPECT_TRUE(RemovePreset(presets, 0));
    EXPECT_EQ(namesOf(presets), (std::vector<std::string>{"a", "D", "c"}));
    EXPECT_EQ(PresetAt(presets, 2)->Name, "c");
    EXPECT_EQ(PresetAt(presets, 3), nullptr);
    EXPECT_EQ(PresetAt(presets, -1), nullptr);
}

// Stands in for the job list: it keeps one preset index per row and records the redraw requests,
// so a test can check which rows were touched and in what order.
class JobRows : public PresetReferences {
public:
    explicit JobRows(std::vector<int> indexes) : indexes(std::move(indexes)) {}
    int rowCount() const override { return static_cast<int>(indexes.size()); }
    // The row is not range-checked; callers must stay within 0 to rowCount() - 1.
    int presetIndexOf(int row) const override { return indexes[static_cast<size_t>(row)]; }
    void clearPreset(int row) override
    {
        indexes[static_cast<size_t>(row)] = -1;
        redrawnRows.push_back(row);
    }
    void redrawList() override { ++listRedraws; }

    std::vector<int> indexes;
    std::vector<int> redrawnRows;
    int listRedraws = 0;
};

TEST(PresetReferences, RemovingAPresetDetachesOnlyItsRows)
{
    std::vector<CPresets> presets = {named("p1"), named("p2"), named("p3"), named("p4")};
    JobRows rows({1, 2, -1, 1});
    // Detaching and removing are separate steps: this one changes the rows, the next one the
    // vector. Both take the position the preset had before the removal.
    ClearPresetReferences(rows, 1);
    RemovePreset(presets, 1);
    EXPECT_EQ(rows.indexes, (std::vector<int>{-1, 2, -1, -1}));
    EXPECT_EQ(rows.redrawnRows, (std::vector<int>{0, 3}));
    EXPECT_EQ(rows.listRedraws, 1);
    EXPECT_EQ(PresetAt(presets, rows.indexes[1])->Name, "p4") << "the row now refers to what holds its position";

    std::vector<CPresets> three = {named("p1"), named("p2"), named("p3")};
    RemovePreset(three, 1);
    // Position 2 held "p3" until the list shrank to two entries; a lookup past the end gives null,
    // and the row then counts as having no preset.
    EXPECT_EQ(PresetAt(three, 2), nullptr) << "with two left the row has no preset";
}

struct OptionCase {
    const char* name;
    int kind;
    int withoutPreset;  // row flags all on, global keep settings all off
    int withPreset;     // the preset below
};

class RowOption : public testing::TestWithParam<OptionCase> {
protected:
    RowOption()
    {
        // With these at 0, a result of 1 without a preset can only come from the row's own flags.
        settings.MainFolder = settings.Sample = settings.Covers = settings.NFO = settings.Subs = settings.Repair = settings.Nested = 0;
        CPresets preset = named("p");
        preset.MainFolder = preset.Covers = preset.CleanUp = 1;
        // The preset under test stands at position 1, behind one with other values, so a lookup
        // that ignored the index would be noticed.
        settings.presets = {named("other"), preset};
        row.testOnly = row.cleanup = row.sameFolder = true;
    }
    SettingsRecord settings;
    RowOptions row;
};

TEST_P(RowOption, ComesFromThePresetOrElseTheRowAndTheSettings)
{
    const OptionCase& c = GetParam();
    // None, one past the end of the two presets, and far outside: all three fall back to the row
    // and the settings.
    for (int noPreset : {-1, 2, 99}) {
        row.presetIndex = noPreset;
        EXPECT_EQ(GetRowOption(c.kind, &row, settings), c.withoutPreset) << "index " << noPreset;
    }
    row.presetIndex = 1;
    EXPECT_EQ(GetRowOption(c.kind, &row, settings), c.withPreset);
    // Without a row the answer is 0 for every kind, even where both the preset and the row would
    // say 1.
    EXPECT_EQ(GetRowOption(c.kind, nullptr, settings), 0);
}

// A preset replaces the row's values and is not combined with them: Test is 1 from the row but 0
// once the preset applies. Repair and Nested go from 0 to 1 because the preset keeps its defaults.
// Kinds 0 and 7 are unknown and give 0 either way.
INSTANTIATE_TEST_SUITE_P(Kinds, RowOption, testing::Values(
    OptionCase{"Test", rowoption::kTest, 1, 0},
    OptionCase{"KeepFolder", rowoption::kKeepFolder, 0, 1},
    OptionCase{"KeepSample", rowoption::kKeepSample, 0, 0},
    OptionCase{"KeepCovers", rowoption::kKeepCovers, 0, 1},
    OptionCase{"KeepNfo", rowoption::kKeepNfo, 0, 0},
    OptionCase{"KeepSubtitles", rowoption::kKeepSubtitles, 0, 0},
    OptionCase{"CleanUp", rowoption::kCleanUp, 1, 1},
    OptionCase{"SameFolder", rowoption::kSameFolder, 1, 0},
    OptionCase{"Repair", rowoption::kRepair, 0, 1},
    OptionCase{"Nested", rowoption::kNested, 0, 1},
    OptionCase{"UnknownSeven", 7, 0, 0},
    OptionCase{"UnknownZero", 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RowOptionTestPreset, OverridesTheGlobalKeepSettings)
{
    SettingsRecord settings;
    CPresets testOnly = named("test");
    testOnly.Test = testOnly.OutputToInput = 1;
    settings.presets = {testOnly};
    RowOptions row;
    row.presetIndex = 0;
    EXPECT_EQ(GetRowOption(rowoption::kTest, &row, settings), 1);
    // The global settings keep their defaults here. Once the preset is found its own keep fields
    // decide, and those are 0.
    for (int keep : {rowoption::kKeepFolder, rowoption::kKeepSample, rowoption::kKeepCovers, rowoption::kKeepNfo,
                     rowoption::kKeepSubtitles})
        EXPECT_EQ(GetRowOption(keep, &row, settings), 0) << keep;
}

}
}
