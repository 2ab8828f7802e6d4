// The files a row records to run, and what a row that ended All OK shows and runs.
#include "core/run_list/after_row_ok.h"
#include "core/run_list/run_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillon::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct RunTypeCase {
    const char* name;
    const char* path;
    bool recorded;
};

class RunTypes : public testing::TestWithParam<RunTypeCase> {};

// The paths need not exist: a file is accepted or refused by the text of its extension, without a
// look at the disk.
TEST_P(RunTypes, OnlyListedExtensionsAreRecorded)
{
    CListItem row;
    AddRunFile(&row, GetParam().path);
    EXPECT_EQ(row.runFiles.size(), GetParam().recorded ? 1u : 0u);
}

// SETUP.EXE shows that case is ignored. A name without a dot and one that ends in a dot both have
// no extension to look up and are refused.
INSTANTIATE_TEST_SUITE_P(Files, RunTypes, testing::Values(
    RunTypeCase{"Film", "Out/movie.mkv", true},
    RunTypeCase{"InstallerInCapitals", "Out/SETUP.EXE", true},
    RunTypeCase{"TwoLetterTypeOfTheList", "Out/clip.rm", true},
    // "m," occurs in "rm,": the list test is unanchored.
    RunTypeCase{"TailOfAListedType", "Out/notes.m", true},
    RunTypeCase{"Text", "Out/readme.txt", false},
    RunTypeCase{"NoExtension", "Out/README", false},
    RunTypeCase{"EndsInADot", "Out/odd.", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Once twenty files are held, further ones are dropped. The earliest stay, so the first recorded
// file, which a preset may run, does not change.
TEST(RunList, RecordsTheFirstTwentyInOrder)
{
    CListItem row;
    for (int i = 1; i <= 25; ++i)
        AddRunFile(&row, "Out/part" + std::to_string(i) + ".avi");

    ASSERT_EQ(row.runFiles.size(), 20u);
    EXPECT_EQ(row.runFiles.front(), "Out/part1.avi");
    EXPECT_EQ(row.runFiles.back(), "Out/part20.avi");
}

// An empty `select` or `run` means that nothing is shown or started.
struct ResultCase {
    const char* name;
    bool withPreset;
    settings::CPresets preset;
    int rowIndex;
    bool runOnlyFirstRow;
    std::string select;
    std::string run;
};

class ResultOfRow : public testing::TestWithParam<ResultCase> {};

TEST_P(ResultOfRow, ShowsAndRunsAsThePresetAsks)
{
    const ResultCase& c = GetParam();
    settings::SettingsRecord settings;
    // Despite its name, this setting lets the row with index 0 run its file and keeps later rows
    // from doing so.
    settings.PresetRunAppliesOnlyToLast = c.runOnlyFirstRow;
    settings.presets.push_back(c.preset);
    CListItem row;
    // The preset is stored in either case and just the row's link to it changes, so the case
    // without a preset proves that a stored preset alone has no effect.
    row.presetIndex = c.withPreset ? 0 : -1;
    row.runFiles = {"Out/movie.mkv", "Out/Sample/sample.mkv"};

    const AfterRowOkActions actions = ResultActions(row, c.rowIndex, "Out/movie.mkv", settings);

    EXPECT_EQ(actions.select, c.select);
    EXPECT_EQ(actions.run, c.run);
}

// `test` defaults to false because a testing preset is the exception: it extracts nothing, so its
// Run and ShowInExplorer are ignored.
settings::CPresets Preset(bool run, bool show, bool test = false)
{
    settings::CPresets preset;
    preset.Name = "P";
    preset.Test = test;
    preset.Run = run;
    preset.ShowInExplorer = show;
    return preset;
}

// Running and showing are decided apart. Row 3 has both switched on and the limit to the first row
// set: it loses the run but still shows its file.
INSTANTIATE_TEST_SUITE_P(Rows, ResultOfRow, testing::Values(
    ResultCase{"RunsTheFirstRecordedFile", true, Preset(true, false), 0, false, "", "Out/movie.mkv"},
    ResultCase{"ShowsTheFirstExtractedFile", true, Preset(false, true), 2, false, "Out/movie.mkv", ""},
    ResultCase{"LaterRowWhenOnlyTheFirstRuns", true, Preset(true, true), 3, true, "Out/movie.mkv", ""},
    ResultCase{"FirstRowWhenOnlyTheFirstRuns", true, Preset(true, false), 0, true, "", "Out/movie.mkv"},
    ResultCase{"TestingPreset", true, Preset(true, true, true), 0, false, "", ""},
    ResultCase{"RowWithoutPreset", false, Preset(true, true), 0, false, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The preset asks for a run but the list is empty, so the first file must not be taken without a
// check.
TEST(RunList, NothingToRunWhenNothingWasRecorded)
{
    settings::SettingsRecord settings;
    settings.presets.push_back(Preset(true, false));
    CListItem row;
    row.presetIndex = 0;

    EXPECT_THAT(ResultActions(row, 0, "", settings).run, IsEmpty());
}

}
}
