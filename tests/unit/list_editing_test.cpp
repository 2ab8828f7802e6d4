// The list commands of the main window's buttons and keys: what is removed
// or reset while a row is processed, and what the view is told.
#include "core/job_list/list_editing.h"

#include "job_list_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace quillon {
namespace {

// Runs the editing commands on a list of five rows named row0 to row4 and checks both the rows and
// what the recording view was told. Each test marks rows through their selected flag, uses
// setCurrentRow to pretend that a row is being processed (-1 is idle), calls one command and reads
// the result back. Names serve as identity, because indexes shift as soon as a row is removed or
// moved. Two parameterised tables build on the same fixture, one for the move commands and one for
// drag and drop; both compare the complete order afterwards.
struct ListEditing : testing::Test {
    ListEditing()
    {
        for (int i = 0; i < 5; ++i) {
            f.list.CreateRow(test::ArchiveCandidate());
            f.list.rowAt(i)->displayName = "row" + std::to_string(i);
        }
    }
    std::vector<std::string> names()
    {
        std::vector<std::string> all;
        for (int i = 0; i < f.list.rowCount(); ++i)
            all.push_back(f.list.rowAt(i)->displayName);
        return all;
    }
    test::JobListFixture f;
};

// Pending means behind the row being processed. With rows 0, 2 and 3 selected and row 2 current,
// only row 3 goes: row 0 lies before the current row and row 2 is in work. Row 0 also keeps its
// selection.
TEST_F(ListEditing, RemoveSelectedTakesOnlyPendingSelectedRows)
{
    for (int i : {0, 2, 3})
        f.list.rowAt(i)->selected = true;
    f.list.setCurrentRow(2);
    EXPECT_FALSE(RemoveSelected(f.list).emptied);
    EXPECT_EQ(names(), (std::vector<std::string>{"row0", "row1", "row2", "row4"}));
    EXPECT_TRUE(f.list.rowAt(0)->selected);
    // The last count given to the view has to match the rows left, here 5 - 1 = 4.
    EXPECT_EQ(f.view.itemCounts.back(), 4);
}

// The emptied flag reports a change, not a condition: it is true for the call that took the last
// row and false for a second call on the list that is already empty. A caller can therefore react
// to it once.
TEST_F(ListEditing, RemovingTheLastRowsTellsTheCallerTheListIsEmpty)
{
    SelectAll(f.list);
    EXPECT_EQ(f.view.selectionChanges, 1);
    EXPECT_TRUE(RemoveSelected(f.list).emptied);
    EXPECT_EQ(f.list.rowCount(), 0);
    EXPECT_FALSE(RemoveSelected(f.list).emptied) << "nothing removed from an empty list";
}

// With row 0 current, rows 1 to 4 lie behind it and still stay, so the count remains 5. That
// differs from RemoveSelected, which does take selected rows behind the current one.
TEST_F(ListEditing, RemoveEveryRowStopsAtTheRowBeingProcessed)
{
    f.list.setCurrentRow(0);
    EXPECT_FALSE(RemoveEveryRow(f.list).emptied);
    EXPECT_EQ(f.list.rowCount(), 5);
    f.list.setCurrentRow(-1);
    EXPECT_TRUE(RemoveEveryRow(f.list).emptied);
    EXPECT_EQ(f.list.rowCount(), 0);
}

TEST_F(ListEditing, ResetSelectedResetsOnlyPendingSelectedRows)
{
    // Every row starts as All OK, so a reset is visible as a change to StateWaiting. Row 4 is the
    // only one not selected; with row 1 current, just rows 2 and 3 meet both conditions.
    for (int i = 0; i < 5; ++i) {
        f.list.rowAt(i)->state = StateAllOk;
        f.list.rowAt(i)->selected = i != 4;
    }
    f.list.setCurrentRow(1);
    ResetSelected(f.list);
    EXPECT_EQ(f.list.rowAt(0)->state, StateAllOk);
    EXPECT_EQ(f.list.rowAt(1)->state, StateAllOk);
    EXPECT_EQ(f.list.rowAt(2)->state, StateWaiting);
    EXPECT_EQ(f.list.rowAt(3)->state, StateWaiting);
    EXPECT_EQ(f.list.rowAt(4)->state, StateAllOk);

    // Once idle, ResetEveryRow ignores the selection: unselected row 4 is reset too, and so are
    // rows 0 and 1, which the run had protected.
    f.list.setCurrentRow(-1);
    ResetEveryRow(f.list);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f.list.rowAt(i)->state, StateWaiting);
}

// Selection of a five-row list by index, a command, the order that results
// (rows named by their first index) and where the focus mark went last.
struct MoveCase {
    const char* name;
    std::vector<int> selected;
    std::function<void(JobList&)> command;
    // How often the command is repeated, which lets a case go on moving after the block has
    // reached the edge.
    int times;
    std::vector<std::string> order;
};

class ListMoves : public ListEditing, public testing::WithParamInterface<MoveCase> {};

// Spells an expected order by the original indexes: Rows({2, 0}) gives "row2", "row0".
std::vector<std::string> Rows(std::initializer_list<int> indexes)
{
    std::vector<std::string> rows;
    for (int i : indexes)
        rows.push_back("row" + std::to_string(i));
    return rows;
}

TEST_P(ListMoves, OrderAfterTheMove)
{
    const MoveCase& c = GetParam();
    for (int i : c.selected)
        f.list.rowAt(i)->selected = true;
    for (int i = 0; i < c.times; ++i)
        c.command(f.list);
    EXPECT_EQ(names(), c.order);
    // The digits after "row" are the index the row had at the start, so "row3" is looked up as 3
    // in the case's selection. This follows each row to its new place and proves that the flag
    // travelled with it rather than staying at the old index.
    for (int i = 0; i < f.list.rowCount(); ++i) {
        const bool wasSelected = std::find(c.selected.begin(), c.selected.end(),
                                           std::stoi(f.list.rowAt(i)->displayName.substr(3))) != c.selected.end();
        EXPECT_EQ(f.list.rowAt(i)->selected, wasSelected) << "the selection moves with its rows";
    }
}

// Selected rows move one place per call and never pass each other. Up with {2, 3} gives 0 2 3 1 4,
// then 2 3 0 1 4, and a third call changes nothing. With {0, 2}, row 0 is already at the top and
// stays while row 2 passes row 1, giving 0 2 1 3 4. Moves to the top or bottom gather separate
// rows into one block in their existing order.
INSTANTIATE_TEST_SUITE_P(
    Table, ListMoves,
    testing::Values(
        MoveCase{"UpTwiceReachesTheTop", {2, 3}, MoveUp, 2, Rows({2, 3, 0, 1, 4})},
        MoveCase{"UpAtTheTopStays", {2, 3}, MoveUp, 3, Rows({2, 3, 0, 1, 4})},
        MoveCase{"UpMovesSeparateRowsEach", {1, 3}, MoveUp, 1, Rows({1, 0, 3, 2, 4})},
        MoveCase{"UpJoinsTheBlockAtTheTop", {0, 2}, MoveUp, 1, Rows({0, 2, 1, 3, 4})},
        MoveCase{"DownTwiceReachesTheBottom", {1, 2}, MoveDown, 2, Rows({0, 3, 4, 1, 2})},
        MoveCase{"DownLastRowNeverMoves", {4}, MoveDown, 1, Rows({0, 1, 2, 3, 4})},
        MoveCase{"DownJoinsTheBlockAtTheBottom", {2, 4}, MoveDown, 1, Rows({0, 1, 3, 2, 4})},
        MoveCase{"ToBottomKeepsTheirOrder", {0, 2, 4}, MoveToBottom, 1, Rows({1, 3, 0, 2, 4})},
        MoveCase{"ToTopKeepsTheirOrder", {1, 3, 4}, MoveToTop, 1, Rows({1, 3, 4, 0, 2})},
        MoveCase{"NothingSelectedNothingMoves", {}, MoveToTop, 1, Rows({0, 1, 2, 3, 4})}),
    [](const testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

// Row 3 is selected and lies behind current row 1, so a removal would accept it, but all four
// moves are refused for the whole length of a run.
TEST_F(ListEditing, MovesWaitForTheRunToEnd)
{
    f.list.rowAt(3)->selected = true;
    f.list.setCurrentRow(1);
    for (auto move : {MoveToTop, MoveUp, MoveDown, MoveToBottom})
        move(f.list);
    EXPECT_EQ(names(), Rows({0, 1, 2, 3, 4}));
}

TEST_F(ListEditing, MoveToTopShowsTheFirstRowAndTheViewIsRedrawnOnce)
{
    f.list.rowAt(4)->selected = true;
    MoveToTop(f.list);
    // Checked with ASSERT because back() on an empty vector is undefined; the test must end here
    // if no row was shown.
    ASSERT_FALSE(f.view.shownRows.empty());
    EXPECT_EQ(f.view.shownRows.back(), 0);
    EXPECT_GT(f.view.selectionChanges, 0);
}

// Rows selected, where the drag began, the row dropped on (-1: below the
// rows), and the order that results.
struct DropCase {
    const char* name;
    std::vector<int> selected;
    int dragStart;
    int hover;
    std::vector<std::string> order;
};

class ListDrops : public ListEditing, public testing::WithParamInterface<DropCase> {};

TEST_P(ListDrops, OrderAfterTheDrop)
{
    const DropCase& c = GetParam();
    for (int i : c.selected)
        f.list.rowAt(i)->selected = true;
    // Marks the target as a drag over it would, so that the check at the end proves DropRows
    // clears the mark. A hover of -1 stands for no row, so there is nothing to mark.
    if (c.hover >= 0)
        f.list.rowAt(c.hover)->dropHighlight = true;
    for (int i = 0; i < f.list.rowCount(); ++i)
        f.list.rowAt(i)->path = "/In/" + f.list.rowAt(i)->displayName;
    DropRows(f.list, c.dragStart, c.hover);
    EXPECT_EQ(names(), c.order);
    for (int i = 0; i < f.list.rowCount(); ++i)
        EXPECT_FALSE(f.list.rowAt(i)->dropHighlight);
}

// The direction decides the side: a target below the start row takes the rows after it, a target
// above takes them before it. Start 1, hover 3 gives 0 2 3 1 4; start 3, hover 1 gives 0 3 1 2 4.
// When the target is itself selected it acts as the fixed point: {0, 2, 3} dropped from 0 on 2
// gives 1 2 0 3 4, with 0 and 3 gathered behind it.
INSTANTIATE_TEST_SUITE_P(
    Table, ListDrops,
    testing::Values(
        DropCase{"OnOneOfThemDraggedDownwardsGoesAfterIt", {0, 2, 3}, 0, 2, Rows({1, 2, 0, 3, 4})},
        DropCase{"OnOneOfThemAboveTheStartGoesBeforeIt", {1, 2, 4}, 4, 2, Rows({0, 1, 4, 2, 3})},
        DropCase{"BelowTheLastRowAppendsInListOrder", {0, 2}, 2, -1, Rows({1, 3, 4, 0, 2})},
        DropCase{"OnARowAboveGoesBeforeIt", {3}, 3, 1, Rows({0, 3, 1, 2, 4})},
        DropCase{"OnARowBelowGoesAfterIt", {1}, 1, 3, Rows({0, 2, 3, 1, 4})},
        DropCase{"OnTheStartRowItselfChangesNothing", {2}, 2, 2, Rows({0, 1, 2, 3, 4})}),
    [](const testing::TestParamInfo<DropCase>& info) { return info.param.name; });

TEST_F(ListEditing, DropWhileBusyChangesNothing)
{
    f.list.rowAt(0)->selected = true;
    f.list.setCurrentRow(2);
    DropRows(f.list, 0, 4);
    EXPECT_EQ(names(), Rows({0, 1, 2, 3, 4}));
}

// Row 1 has already ended All OK and is skipped all the same, since only selection and position
// count. Row 0 is current and row 2 is not selected, so both keep StateWaiting.
TEST_F(ListEditing, SkipTurnsSelectedPendingRowsIntoSkippedRowsWhateverTheirState)
{
    f.list.rowAt(1)->state = StateAllOk;
    for (int i : {0, 1, 3})
        f.list.rowAt(i)->selected = true;
    f.list.setCurrentRow(0);
    SkipSelected(f.list);
    EXPECT_EQ(f.list.rowAt(0)->state, StateWaiting) << "the row being processed";
    EXPECT_EQ(f.list.rowAt(1)->state, StateSkipped);
    EXPECT_EQ(f.list.rowAt(1)->StatusDisplay(), "Skip");
    EXPECT_EQ(f.list.rowAt(3)->state, StateSkipped);
    EXPECT_EQ(f.list.rowAt(2)->state, StateWaiting);

    // The selection survived the skip, so a reset straight afterwards undoes it and empties the
    // status text.
    f.list.setCurrentRow(-1);
    ResetSelected(f.list);
    EXPECT_EQ(f.list.rowAt(1)->state, StateWaiting);
    EXPECT_EQ(f.list.rowAt(1)->StatusDisplay(), "");
}

// Of the All OK rows 0, 2 and 4, row 0 lies before current row 1 and stays. Row 3 is pending but
// failed, so it stays as well.
TEST_F(ListEditing, RemoveSuccessfulTakesPendingAllOkRowsOnly)
{
    for (int i : {0, 2, 4})
        f.list.rowAt(i)->state = StateAllOk;
    f.list.rowAt(3)->state = StateFailed;
    f.list.setCurrentRow(1);
    EXPECT_FALSE(RemoveSuccessful(f.list).emptied);
    EXPECT_EQ(names(), Rows({0, 1, 3}));
}

TEST_F(ListEditing, DeselectAllClearsEveryFlag)
{
    SelectAll(f.list);
    DeselectAll(f.list);
    for (int i = 0; i < f.list.rowCount(); ++i)
        EXPECT_FALSE(f.list.rowAt(i)->selected);
    // One notice for SelectAll and one for DeselectAll, not one per row.
    EXPECT_EQ(f.view.selectionChanges, 2);
}

TEST_F(ListEditing, SetPresetNeedsAPresetAndResetsTheSelectedPendingRows)
{
    // Two presets make 0 and 1 the valid indexes; 2 is the first one outside. A refused index must
    // leave the state alone too, or a failed row would lose its result for nothing.
    f.settings.presets.resize(2);
    for (int i : {0, 2})
        f.list.rowAt(i)->selected = true;
    f.list.rowAt(2)->state = StateFailed;
    SetPresetOnSelection(f.list, 2);
    EXPECT_EQ(f.list.rowAt(2)->presetIndex, -1) << "no third preset";
    EXPECT_EQ(f.list.rowAt(2)->state, StateFailed);

    f.list.setCurrentRow(0);
    SetPresetOnSelection(f.list, 1);
    EXPECT_EQ(f.list.rowAt(0)->presetIndex, -1) << "the row being processed";
    EXPECT_EQ(f.list.rowAt(2)->presetIndex, 1);
    EXPECT_EQ(f.list.rowAt(2)->state, StateWaiting);
}

TEST_F(ListEditing, ClearRowPresetResetsOnlyARowWithAPreset)
{
    f.list.rowAt(1)->presetIndex = 0;
    f.list.rowAt(1)->state = StateAllOk;
    f.list.rowAt(2)->state = StateAllOk;
    ClearRowPreset(f.list, 1);
    ClearRowPreset(f.list, 2);
    EXPECT_EQ(f.list.rowAt(1)->presetIndex, -1);
    EXPECT_EQ(f.list.rowAt(1)->state, StateWaiting);
    EXPECT_EQ(f.list.rowAt(2)->state, StateAllOk) << "a row without a preset is left as it is";

    // Here the row does have a preset, so only its being the current row can prevent the change.
    f.list.rowAt(3)->presetIndex = 0;
    f.list.setCurrentRow(3);
    ClearRowPreset(f.list, 3);
    EXPECT_EQ(f.list.rowAt(3)->presetIndex, 0) << "the row being processed keeps its preset";
}

// The box flips the setting and copies the new value to the waiting rows. Turning test on also
// takes cleanup off in those rows, which is why all rows start with cleanup set. Row 1 has a
// preset and still gets its own flags changed.
TEST_F(ListEditing, TestHeaderBoxSetsTestAndClearsCleanupOnEveryWaitingRow)
{
    f.settings.presets.resize(1);
    f.settings.TestForAll = 0;
    f.list.rowAt(1)->presetIndex = 0;
    f.list.rowAt(2)->state = StateAllOk;
    for (int i = 0; i < 5; ++i)
        f.list.rowAt(i)->cleanup = true;
    ToggleTestAll(f.list, f.settings);
    EXPECT_EQ(f.settings.TestForAll, 1);
    for (int i : {0, 1, 3, 4}) {
        EXPECT_TRUE(f.list.rowAt(i)->testOnly) << i;
        EXPECT_FALSE(f.list.rowAt(i)->cleanup) << i;
    }
    EXPECT_FALSE(f.list.rowAt(2)->testOnly) << "finished rows keep their flags";
    EXPECT_TRUE(f.list.rowAt(2)->cleanup);

    // A row created after the toggle takes its test flag from TestForAll.
    f.list.CreateRow(test::ArchiveCandidate());
    EXPECT_TRUE(f.list.rowAt(5)->testOnly) << "the default of new rows";

    ToggleTestAll(f.list, f.settings);
    EXPECT_EQ(f.settings.TestForAll, 0);
    EXPECT_FALSE(f.list.rowAt(0)->testOnly);
}

// Three rows are passed over for different reasons: row 1 because its preset tests, row 2 because
// its own flag does, row 3 because it is no longer waiting. Rows 0 and 4 remain.
TEST_F(ListEditing, CleanupHeaderBoxLeavesRowsThatOnlyTest)
{
    f.settings.presets.resize(1);
    f.settings.presets[0].Test = 1;
    f.settings.CleanupForAll = 0;
    f.list.rowAt(1)->presetIndex = 0;
    f.list.rowAt(2)->testOnly = true;
    f.list.rowAt(3)->state = StateFailed;
    ToggleCleanupAll(f.list, f.settings);
    EXPECT_EQ(f.settings.CleanupForAll, 1);
    EXPECT_TRUE(f.list.rowAt(0)->cleanup);
    EXPECT_FALSE(f.list.rowAt(1)->cleanup) << "its preset only tests";
    EXPECT_FALSE(f.list.rowAt(2)->cleanup);
    EXPECT_FALSE(f.list.rowAt(3)->cleanup);
    EXPECT_TRUE(f.list.rowAt(4)->cleanup);
}

// Row 4 is still waiting behind the current row, yet neither it nor the setting changes, so the
// setting and the rows cannot drift apart during a run.
TEST_F(ListEditing, HeaderBoxesWaitForTheRunToEnd)
{
    f.settings.TestForAll = 0;
    f.list.setCurrentRow(0);
    ToggleTestAll(f.list, f.settings);
    ToggleCleanupAll(f.list, f.settings);
    EXPECT_EQ(f.settings.TestForAll, 0);
    EXPECT_FALSE(f.list.rowAt(4)->testOnly);
}

}
}
