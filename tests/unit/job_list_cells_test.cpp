// What the job list's cells show: texts, pictures, check boxes during a run,
// state colours, the progress bar's fill and the columns of `ColumnSize`.
#include "core/display/job_list_cells.h"

#include "core/driver/release_check_stage.h"
#include "core/job_list/list_item.h"
#include "job_list_fixture.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// Cell contents are computed from a job list, a row index and a column role, without a window. The
// tests set row fields, presets and the current row directly, then read the text or picture number
// back. Column widths, state colours and the fill of the progress bar are plain functions checked
// on their own values.
TEST(ColumnWidths, ReadsUpToSixWidthsAndStopsAtTheFirstEmptyPiece)
{
    EXPECT_EQ(ColumnWidths("230;43;65;80;70;230;"), (std::vector<int>{230, 43, 65, 80, 70, 230}));
    EXPECT_EQ(ColumnWidths("100;50;"), (std::vector<int>{100, 50}));
    EXPECT_EQ(ColumnWidths("1;2;3;4;5;6;7;8;"), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(ColumnWidths("100;;50;"), (std::vector<int>{100}));
    // A piece that is not a number ends the reading just as an empty one does, so the 50 after it
    // is not used.
    EXPECT_EQ(ColumnWidths("100;x;50;"), (std::vector<int>{100}));
    EXPECT_TRUE(ColumnWidths("").empty());
}

// Preset 0 turns on both test and cleanup, and five archive rows without a preset follow. Tests
// that need a preset row set presetIndex themselves.
struct Cells : testing::Test {
    Cells()
    {
        settings::CPresets testPreset;
        testPreset.Name = "Test only";
        testPreset.Test = 1;
        testPreset.CleanUp = 1;
        f.settings.presets.push_back(testPreset);
        for (int i = 0; i < 5; ++i)
            f.list.CreateRow(test::ArchiveCandidate());
    }
    // Dereferences the pointer from rowAt, which is null for an index outside the list, so pass
    // existing rows only.
    CListItem& row(int i) { return *f.list.rowAt(i); }
    test::JobListFixture f;
};

TEST_F(Cells, StatusShowsPercentWhileABarIsDrawnAndTheVerdictOtherwise)
{
    // The text shows the value as it is, even above a hundred; the limit applies to the bar's
    // fill, as ProgressFill shows.
    row(0).progress = 104;
    EXPECT_EQ(CellText(f.list, 0, ColumnRole::Status), "104%");
    EXPECT_EQ(CellText(f.list, 1, ColumnRole::Status), "");
    row(1).state = StateFailed;
    row(1).statusText = std::string(StatusTextFor(StateFailed));
    EXPECT_EQ(CellText(f.list, 1, ColumnRole::Status), row(1).StatusDisplay());
    EXPECT_EQ(CellText(f.list, 2, ColumnRole::Name), "movie.part01.rar");
    EXPECT_EQ(CellText(f.list, 2, ColumnRole::Test), "");
    EXPECT_EQ(CellText(f.list, 9, ColumnRole::Name), "");
}

// The release check names its stage in the bar instead of a percentage.
TEST_F(Cells, StatusShowsTheStageTextOfAReleaseCheckInItsBar)
{
    row(0).statusText = kVerifyingText;
    EXPECT_EQ(CellText(f.list, 0, ColumnRole::Status), "Verifying\u2026") << "before any progress";
    row(0).progress = 40;
    EXPECT_EQ(CellText(f.list, 0, ColumnRole::Status), "Verifying\u2026");
    row(0).statusText = kRepairingText;
    EXPECT_EQ(CellText(f.list, 0, ColumnRole::Status), "Repairing\u2026");
    // With no stage text left, the same progress of 40 falls back to the percentage.
    row(0).statusText.clear();
    EXPECT_EQ(CellText(f.list, 0, ColumnRole::Status), "40%");
}

TEST_F(Cells, PresetRowShowsThePresetsBoxesGreyAndItsName)
{
    row(0).presetIndex = 0;
    EXPECT_EQ(CellText(f.list, 0, ColumnRole::Preset), "Test only");
    EXPECT_EQ(CellPicture(f.list, 0, ColumnRole::Name), 22);
    EXPECT_EQ(CellPicture(f.list, 0, ColumnRole::Test), 31);
    EXPECT_EQ(CellPicture(f.list, 0, ColumnRole::Cleanup), 31);
    EXPECT_EQ(CellText(f.list, 1, ColumnRole::Preset), "");
    // Just one preset exists, so index 7 points at nothing and the row gets the picture of a row
    // without a preset, 28 instead of 22.
    row(1).presetIndex = 7;  // deleted since
    EXPECT_EQ(CellPicture(f.list, 1, ColumnRole::Name), 28);
}

TEST_F(Cells, WhileRowTwoRunsOnlyLaterBoxesAndItsOwnCleanupStayChangeable)
{
    // Set directly, so that row 3 is a test row before the run reaches it. In the checks below, 29
    // is a ticked box and 30 an empty one that can still be changed, while 32 is an empty box that
    // is fixed. Row 2 is running, so its test box is fixed but its cleanup box is not.
    row(3).testOnly = true;
    f.list.setCurrentRow(2);
    EXPECT_EQ(CellPicture(f.list, 0, ColumnRole::Test), 32);
    EXPECT_EQ(CellPicture(f.list, 1, ColumnRole::Cleanup), 32);
    EXPECT_EQ(CellPicture(f.list, 2, ColumnRole::Test), 32);
    EXPECT_EQ(CellPicture(f.list, 2, ColumnRole::Cleanup), 30);
    EXPECT_EQ(CellPicture(f.list, 3, ColumnRole::Test), 29);
    EXPECT_EQ(CellPicture(f.list, 3, ColumnRole::Cleanup), 32);  // a test row never cleans up
    EXPECT_EQ(CellPicture(f.list, 4, ColumnRole::Cleanup), 30);
    row(4).cleanup = true;
    EXPECT_EQ(CellPicture(f.list, 4, ColumnRole::Cleanup), 29);
}

TEST_F(Cells, NamePictureFollowsTheState)
{
    const std::pair<int, int> cases[] = {{StateAllOk, 2},       {StateFailed, 1},         {StateStopped, 1},
                                         {StateNothingToTest, 1}, {StateNothingToExtract, 1}, {StateCleanupFailed, 23},
                                         {StateSkipped, 21}};
    for (const auto& [state, picture] : cases) {
        row(0).state = state;
        EXPECT_EQ(CellPicture(f.list, 0, ColumnRole::Name), picture) << state;
        // No row is running here, so the final state alone is what fixes the box.
        EXPECT_EQ(CellPicture(f.list, 0, ColumnRole::Test), 32) << "a finished row's box is fixed";
    }
    EXPECT_FALSE(CellPicture(f.list, 1, ColumnRole::Status));
    // Becomes the sixth row, index 5. A waiting folder has picture 0, where a waiting archive has
    // 28.
    f.list.CreateRow(test::FolderCandidate());
    EXPECT_EQ(CellPicture(f.list, 5, ColumnRole::Name), 0);
}

TEST(StatusColour, FinalStatesHaveTheirColoursWaitingHasNone)
{
    // Nothing to extract shares the red of a failure, while a skipped row and a failed cleanup
    // have colours of their own.
    EXPECT_EQ(StatusColour(StateFailed), (Rgb{192, 0, 0}));
    EXPECT_EQ(StatusColour(StateNothingToExtract), (Rgb{192, 0, 0}));
    EXPECT_EQ(StatusColour(StateSkipped), (Rgb{255, 153, 51}));
    EXPECT_EQ(StatusColour(StateCleanupFailed), (Rgb{192, 0, 192}));
    EXPECT_EQ(StatusColour(StateAllOk), (Rgb{0, 160, 0}));
    EXPECT_FALSE(StatusColour(StateWaiting));
}

TEST(ProgressFill, ValuesAboveAHundredFillTheFrameAndNoMore)
{
    EXPECT_EQ(ProgressFill(200, 0), 0);
    // The fill is width times percent divided by a hundred: 200 at 33 gives 66. At 104 it would be
    // 208 and is held at 200, and 67 at 50 gives 33.5, rounded down to 33.
    EXPECT_EQ(ProgressFill(200, 33), 66);
    EXPECT_EQ(ProgressFill(200, 104), 200);
    EXPECT_EQ(ProgressFill(67, 50), 33);
}

}
}
