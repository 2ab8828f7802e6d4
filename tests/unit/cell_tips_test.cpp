// The job list's cell tooltips: which cells get one, when, and how a long
// text is cut.
#include "core/display/cell_tips.h"

#include "job_list_fixture.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// Every character is 5 pixels wide.
int FiveEach(std::string_view text)
{
    // The fixed width makes each pixel figure in the tests a plain product: "Movies" has 6
    // characters and measures 30.
    return static_cast<int>(text.size()) * 5;
}

// Three rows, one for each source of a tip: row 0 has a long name and no preset, row 1 uses preset
// 0, and row 2 has failed with a status text.
struct CellTips : testing::Test {
    CellTips()
    {
        f.settings.ShowTooltips = 1;
        f.settings.presets.resize(1);
        f.settings.presets[0].Name = "Movies";
        for (int i = 0; i < 3; ++i)
            f.list.CreateRow(test::ArchiveCandidate());
        f.list.rowAt(0)->displayName = "Movie.2010.720p-GRP";  // 19 characters, 95 pixels
        f.list.rowAt(1)->presetIndex = 0;
        f.list.rowAt(2)->state = StateFailed;
        f.list.rowAt(2)->statusText = "Failed";
    }
    std::string tip(int row, ColumnRole role, int width, bool onPicture = false)
    {
        return CellTip(f.list, {row, role, width, onPicture}, FiveEach);
    }
    test::JobListFixture f;
};

struct TipCase {
    int row;
    ColumnRole role;
    int columnWidth;
    bool onPicture;
    const char* tip;
};

TEST_F(CellTips, Table)
{
    // Text columns are checked one pixel to either side of the limit: a tip appears once the text
    // is wider than the column less its padding, which is 25 pixels for Name and 8 for the others.
    // The check box columns instead depend on onPicture, and not on any width. Row 7 does not
    // exist in the three-row list and must give an empty tip.
    const TipCase cases[] = {
        {0, ColumnRole::Name, 120, false, ""},  // 95 fits 120 - 25
        {0, ColumnRole::Name, 119, false, "Movie.2010.720p-GRP"},
        {1, ColumnRole::Preset, 38, false, ""},  // 30 fits 38 - 8
        {1, ColumnRole::Preset, 37, false, "Movies"},
        {0, ColumnRole::Preset, 10, false, ""},  // no preset, no text
        {2, ColumnRole::Status, 38, false, ""},
        {2, ColumnRole::Status, 37, false, "Failed"},
        {0, ColumnRole::Test, 65, true, kTestCellTip},
        {0, ColumnRole::Test, 65, false, ""},
        {0, ColumnRole::Cleanup, 80, true, kCleanupCellTip},
        {1, ColumnRole::Test, 65, true, ""},  // a preset decides
        {1, ColumnRole::Cleanup, 80, true, ""},
        {7, ColumnRole::Name, 10, false, ""},
    };
    for (const TipCase& c : cases)
        EXPECT_EQ(tip(c.row, c.role, c.columnWidth, c.onPicture), c.tip)
            << "row " << c.row << " column " << static_cast<int>(c.role) << " width " << c.columnWidth;
}

TEST_F(CellTips, ExtractToTipIsTheFolderThatDoesNotFit)
{
    const std::string folder = CellText(f.list, 0, ColumnRole::ExtractTo);
    ASSERT_FALSE(folder.empty());
    // The 8 is the column's padding, so a column of exactly this width still shows the whole
    // folder, and one pixel less brings the tip.
    const int needed = FiveEach(folder) + 8;
    EXPECT_EQ(tip(0, ColumnRole::ExtractTo, needed), "");
    EXPECT_EQ(tip(0, ColumnRole::ExtractTo, needed - 1), folder);
}

TEST_F(CellTips, NoTipsWithTooltipsOff)
{
    f.settings.ShowTooltips = 0;
    EXPECT_EQ(tip(0, ColumnRole::Name, 10), "");
    EXPECT_EQ(tip(0, ColumnRole::Test, 65, true), "");
}

TEST_F(CellTips, DuringARunTheCheckBoxTipsAndTheCurrentStatusAreQuiet)
{
    f.list.setCurrentRow(2);
    EXPECT_EQ(tip(0, ColumnRole::Test, 65, true), "");
    // Width 10 leaves 2 pixels for the 30 of "Failed", so only the row being current can suppress
    // this tip.
    EXPECT_EQ(tip(2, ColumnRole::Status, 10), "") << "the row being processed";
    EXPECT_EQ(tip(0, ColumnRole::Name, 10), "Movie.2010.720p-GRP");
}

TEST_F(CellTips, ALongNameKeepsItsFirst196CharactersAndDots)
{
    f.list.rowAt(0)->displayName = std::string(300, 'x');
    const std::string shown = tip(0, ColumnRole::Name, 100);
    EXPECT_EQ(shown, std::string(196, 'x') + "...");
}

TEST(CutTip, CutsOnlyBeyond199CharactersAndNeverInsideOne)
{
    EXPECT_EQ(CutTip(std::string(199, 'a')), std::string(199, 'a'));
    // The cut text is again 199 characters long, 196 kept and 3 dots.
    EXPECT_EQ(CutTip(std::string(200, 'a')), std::string(196, 'a') + "...");
    std::string cyrillic;
    // The letter takes two bytes in UTF-8, so this text is 400 bytes but 200 characters. Counting
    // bytes would keep 98 letters instead of the expected 196.
    for (int i = 0; i < 200; ++i)
        cyrillic += "\xD0\x96";  // Ж
    std::string kept;
    for (int i = 0; i < 196; ++i)
        kept += "\xD0\x96";
    EXPECT_EQ(CutTip(cyrillic), kept + "...");
}

}
}
