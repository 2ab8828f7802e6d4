// Fitted and minimum widths of the job list's columns.
#include "core/display/column_fitting.h"

#include "job_list_fixture.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// The widest field is the pixel width of the column's widest text; 0 stands for a column without
// any text to fit, where the header or a fixed width decides.
struct FitCase {
    ColumnRole role;
    int widest;
    HeaderMeasure header;
    int width;
};

TEST(ColumnFitting, WidthsFromTheWidestTextOrTheHeader)
{
    const HeaderMeasure title{40, 6};
    // A header whose title width could not be measured. Columns without text then fall back to
    // fixed widths, such as 43 for Preset.
    const HeaderMeasure unreadable{std::nullopt, 6};
    // With text, the width is the text plus the column's padding: 100 + 25 = 125 for Name and 50 +
    // 8 = 58 for Preset. Without text, Name and ExtractTo take 233, far wider than the 40-pixel
    // title needs.
    const FitCase cases[] = {
        {ColumnRole::Name, 100, title, 125},      {ColumnRole::Name, 0, title, 233},
        {ColumnRole::Preset, 50, title, 58},      {ColumnRole::Preset, 0, title, 54},
        {ColumnRole::Preset, 0, unreadable, 43},  {ColumnRole::Test, 0, title, 80},
        {ColumnRole::Test, 0, unreadable, 33},    {ColumnRole::Cleanup, 0, title, 80},
        {ColumnRole::Cleanup, 0, unreadable, 51}, {ColumnRole::Status, 30, title, 38},
        {ColumnRole::Status, 0, title, 70},       {ColumnRole::ExtractTo, 200, title, 208},
        {ColumnRole::ExtractTo, 0, title, 233},
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(FittedColumnWidth(c.role, c.widest, c.header), c.width)
            << "column " << static_cast<int>(c.role) << " widest " << c.widest;
}

TEST(ColumnFitting, CheckBoxColumnsKeepRoomForTheirHeaderBox)
{
    EXPECT_EQ(MinimumColumnWidth(ColumnRole::Test, false), 30);
    EXPECT_EQ(MinimumColumnWidth(ColumnRole::Cleanup, true), 36);
    EXPECT_EQ(MinimumColumnWidth(ColumnRole::Name, true), 18);
    EXPECT_EQ(MinimumColumnWidth(ColumnRole::ExtractTo, false), 18);
}

TEST(ColumnFitting, PresetColumnFitsOnlyTheRowsThatUseOne)
{
    test::JobListFixture f;
    f.settings.presets.resize(1);
    f.settings.presets[0].Name = "Films";
    f.list.CreateRow(test::ArchiveCandidate());
    // Only this row uses a preset. The Preset column must therefore yield one text for two rows,
    // while the Name column yields both.
    f.list.CreateRow(test::FolderCandidate(0));
    EXPECT_EQ(ColumnFitTexts(f.list, ColumnRole::Preset), std::vector<std::string>{"Films"});
    EXPECT_EQ(ColumnFitTexts(f.list, ColumnRole::Name), (std::vector<std::string>{"movie.part01.rar", "Rel"}));
    EXPECT_TRUE(ColumnFitTexts(f.list, ColumnRole::Test).empty());
}

}
}
