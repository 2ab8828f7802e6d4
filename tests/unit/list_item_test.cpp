// A row's states, reset and effective options, with and without a preset.
#include "core/job_list/list_item.h"

#include "core/rows/file_information.h"
#include "job_list_fixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace quillon {
namespace {

using test::native;

// Checks what a row shows, what a reset clears, and how its options and target folder are worked
// out. The effective values come from three sources: a preset whose index exists wins, otherwise
// the row's own fields count, and the MainFolder setting decides whether a folder row gets its
// name added to the path. Most tests create the row through a list, which gives it access to the
// settings; the last one uses a row without a list. The resolved folder is also stored in the row
// and kept once processing has begun or ended.
struct StateCase {
    const char* name;
    int state;
    const char* statusText;
};

class RowStates : public testing::TestWithParam<StateCase> {};

TEST_P(RowStates, ShowTheirStatusText)
{
    CListItem row;
    row.state = GetParam().state;
    row.statusText = StatusTextFor(row.state);
    // Filled in for every state, so a state other than All OK that wrongly showed this text would
    // fail.
    row.okStatusText = "All OK (0:05)";
    EXPECT_EQ(StatusTextFor(GetParam().state), GetParam().statusText);
    EXPECT_EQ(row.StatusDisplay(), row.state == StateAllOk ? "All OK (0:05)" : GetParam().statusText);
}

// The states are written as plain numbers, which ties each text to the value itself. Waiting and
// AllOk have no fixed text; an All OK row displays its own okStatusText instead.
INSTANTIATE_TEST_SUITE_P(States, RowStates, testing::Values(
    StateCase{"Waiting", 450, ""},
    StateCase{"Failed", 453, "Failed (double click for error report)"},
    StateCase{"Skipped", 454, "Skip"},
    StateCase{"CleanupFailed", 455, "Cleanup failed (double click for cleanup report)"},
    StateCase{"AllOk", 456, ""},
    StateCase{"Stopped", 457, "Stopped by user"},
    StateCase{"NothingToTest", 458, "Nothing to test"},
    StateCase{"NothingToExtract", 459, "Nothing to extract"}),
    [](const auto& info) { return std::string(info.param.name); });

// Fields fall into two groups: results of processing, which a reset clears, and the user's
// choices, which it must keep so the row can be run again in the same way.
TEST(RowReset, ClearsWhatProcessingLeftAndKeepsTheOptions)
{
    CListItem row;
    row.errorReport = {{.file = "a.rar", .message = "CRC failed", .detail = "", .kind = 0}};
    row.cleanupReport = {{.file = "readme.txt", .message = "readme.txt", .detail = "", .kind = 1}};
    row.runFiles = {"setup.exe"};
    row.state = StateCleanupFailed;
    row.statusText = "Cleanup failed (double click for cleanup report)";
    row.okStatusText = "All OK";
    row.effectiveExtractTo = "/Out";
    row.progress = 40;
    row.dropHighlight = true;
    row.selected = true;
    row.testOnly = true;
    row.cleanup = true;
    row.sameFolder = false;
    row.extractTo = "/Out";
    row.presetIndex = 2;

    row.ResetRow();

    EXPECT_TRUE(row.errorReport.empty());
    EXPECT_TRUE(row.cleanupReport.empty());
    EXPECT_TRUE(row.runFiles.empty());
    EXPECT_EQ(row.state, StateWaiting);
    EXPECT_EQ(row.StatusDisplay(), "");
    EXPECT_EQ(row.okStatusText, "");
    EXPECT_EQ(row.effectiveExtractTo, "");
    // The cleared progress is -1, not 0, so a reset row differs from one standing at 0.
    EXPECT_EQ(row.progress, -1);
    EXPECT_FALSE(row.dropHighlight);
    EXPECT_FALSE(row.inRun);

    // Selection, flags, folder and preset index come through unchanged.
    EXPECT_TRUE(row.selected);
    EXPECT_TRUE(row.testOnly);
    EXPECT_TRUE(row.cleanup);
    EXPECT_FALSE(row.sameFolder);
    EXPECT_EQ(row.extractTo, "/Out");
    EXPECT_EQ(row.presetIndex, 2);
}

TEST(FileRecords, StartEmptyAndCopiesKeepTheirCounters)
{
    CFileInformation file;
    EXPECT_FALSE(file.damaged);
    EXPECT_EQ(file.path, "");
    EXPECT_EQ(file.fileKind, 0);
    EXPECT_FALSE(file.handled);
    EXPECT_EQ(file.totalBytes + file.doneBytes.load() + file.fileCount, 0u);

    file.fileKind = FileRar;
    file.totalBytes = 300;
    // add accumulates instead of replacing: 120 + 30 = 150.
    file.doneBytes.add(120);
    file.doneBytes.add(30);
    // The initialiser list copies the record into the vector, so the type has to be copyable and
    // its counter has to bring the 150 along.
    std::vector<CFileInformation> processList{file};
    EXPECT_EQ(processList[0].doneBytes.load(), 150u);
    EXPECT_EQ(processList[0].fileKind, 101);
}

// The first three flags are set on the row itself; the effective ones are the expected answers
// after the preset has been considered.
struct OptionCase {
    const char* name;
    int presetIndex;
    bool testOnly, cleanup, sameFolder;
    bool effectiveTest, effectiveCleanup, effectiveSameFolder;
};

class EffectiveOptions : public testing::TestWithParam<OptionCase> {};

// One preset at index 0 with test off, cleanup on, same folder off.
TEST_P(EffectiveOptions, ComeFromAnExistingPresetOnly)
{
    const OptionCase& c = GetParam();
    test::JobListFixture f;
    settings::CPresets preset;
    // Test and OutputToInput keep their defaults, so this preset answers test off, cleanup on,
    // same folder off.
    preset.CleanUp = 1;
    preset.OutputPath = "/P";
    preset.Name = "P";
    f.settings.presets.push_back(preset);
    f.list.CreateRow(test::ArchiveCandidate(c.presetIndex));
    CListItem& row = *f.list.rowAt(0);
    row.testOnly = c.testOnly;
    row.cleanup = c.cleanup;
    row.sameFolder = c.sameFolder;

    EXPECT_EQ(row.EffectiveTestOnly(), c.effectiveTest);
    EXPECT_EQ(row.EffectiveCleanup(), c.effectiveCleanup);
    EXPECT_EQ(row.EffectiveSameFolder(), c.effectiveSameFolder);
}

// With one preset only index 0 is valid; 1, 19 and -7 fall back to the row without an error. In
// the valid case the row holds the opposite of the preset in all three flags (on, off, on against
// off, on, off), so a single flag still read from the row would show.
INSTANTIATE_TEST_SUITE_P(Presets, EffectiveOptions, testing::Values(
    OptionCase{"NoPresetUsesTheRow", -1, true, false, true, true, false, true},
    OptionCase{"ValidPresetOverridesTheRow", 0, true, false, true, false, true, false},
    OptionCase{"IndexEqualToPresetCountIsNoPreset", 1, true, false, true, true, false, true},
    OptionCase{"IndexFarOutsideIsNoPreset", 19, false, true, false, false, true, false},
    OptionCase{"NegativeIndexIsNoPreset", -7, false, true, true, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A reduced form of settings::CPresets with plain members, which allows the constexpr constants
// below. The test copies it into a real preset.
struct Preset {
    int Test = 0;
    int OutputToInput = 0;
    int MainFolder = 0;
    const char* OutputPath = "";
};

struct ExtractToCase {
    const char* name;
    bool folderRow;
    bool testOnly;
    bool sameFolder;
    const char* extractTo;
    // Counts only while no valid preset applies; a valid preset brings its own MainFolder.
    int mainFolderSetting;
    std::optional<Preset> preset;  // attached at index 0
    int presetIndex;
    const char* effective;
    // Differs from the effective folder when the same folder was chosen: the display is then a
    // fixed phrase, while the effective value is the real path.
    const char* display;
};

class EffectiveExtractTo : public testing::TestWithParam<ExtractToCase> {};

TEST_P(EffectiveExtractTo, FollowsRowPresetAndMainFolder)
{
    const ExtractToCase& c = GetParam();
    test::JobListFixture f;
    f.settings.MainFolder = c.mainFolderSetting;
    if (c.preset) {
        settings::CPresets preset;
        preset.MainFolder = c.preset->MainFolder;
        preset.OutputToInput = c.preset->OutputToInput;
        preset.OutputPath = native(c.preset->OutputPath);
        preset.Name = "P";
        preset.Test = c.preset->Test;
        f.settings.presets.push_back(preset);
    }
    f.list.CreateRow(c.folderRow ? test::FolderCandidate(c.presetIndex) : test::ArchiveCandidate(c.presetIndex));
    CListItem& row = *f.list.rowAt(0);
    row.testOnly = c.testOnly;
    row.sameFolder = c.sameFolder;
    row.extractTo = native(c.extractTo);

    EXPECT_EQ(row.EffectiveExtractTo(), native(c.effective));
    // The call also stores its result in the field of nearly the same name, which later calls
    // return for a row in work or finished.
    EXPECT_EQ(row.effectiveExtractTo, native(c.effective));
    EXPECT_EQ(row.ExtractToDisplay(), native(c.display));
}

constexpr const char* kSame = " -- Extract to same folder --";
// Test, OutputToInput, MainFolder, OutputPath.
constexpr Preset kTestPreset{1, 1, 0, ""};
constexpr Preset kSameFolderPreset{0, 1, 0, ""};
constexpr Preset kMainFolderPreset{0, 0, 1, "E:\\P"};
constexpr Preset kPlainPreset{0, 0, 0, "E:\\P"};
constexpr Preset kPresetWithoutFolder{0, 0, 1, ""};

// Test is decided first and gives an empty folder even with same folder on. Next comes same
// folder, then an empty path, which also means the row's own place but displays the path, not the
// phrase. Otherwise a folder row with MainFolder on gets its name added: "D:\Out" and "D:\Out\"
// both become "D:\Out\Rel". An archive row keeps "D:\Out" under the setting, but a preset with
// MainFolder turns "E:\P" into "E:\P\".
INSTANTIATE_TEST_SUITE_P(Rows, EffectiveExtractTo, testing::Values(
    ExtractToCase{"FolderRowGetsItsNameBelowTheFolder", true, false, false, "D:\\Out", 1, {}, -1,
                  "D:\\Out\\Rel", "D:\\Out\\Rel"},
    ExtractToCase{"FolderRowAddsNoSecondSeparator", true, false, false, "D:\\Out\\", 1, {}, -1,
                  "D:\\Out\\Rel", "D:\\Out\\Rel"},
    ExtractToCase{"ArchiveRowIgnoresMainFolder", false, false, false, "D:\\Out", 1, {}, -1, "D:\\Out", "D:\\Out"},
    ExtractToCase{"FolderRowWithoutMainFolder", true, false, false, "D:\\Out", 0, {}, -1, "D:\\Out", "D:\\Out"},
    ExtractToCase{"FolderRowInPlace", true, false, true, "D:\\Out", 1, {}, -1, "\\In\\Rel", kSame},
    ExtractToCase{"ArchiveRowNextToIt", false, false, true, "D:\\Out", 1, {}, -1, "\\In\\Rel", kSame},
    ExtractToCase{"TestExtractsNowhere", true, true, true, "D:\\Out", 1, {}, -1, "", ""},
    ExtractToCase{"EmptyFolderMeansOwnPlace", false, false, false, "", 1, {}, -1, "\\In\\Rel", "\\In\\Rel"},
    ExtractToCase{"PresetTestExtractsNowhere", true, false, false, "D:\\Out", 1, kTestPreset, 0, "", ""},
    ExtractToCase{"PresetSameFolder", true, false, false, "D:\\Out", 0, kSameFolderPreset, 0,
                  "\\In\\Rel", kSame},
    ExtractToCase{"PresetMainFolderOnFolderRow", true, false, true, "D:\\Out", 0,
                  kMainFolderPreset, 0, "E:\\P\\Rel", "E:\\P\\Rel"},
    ExtractToCase{"PresetMainFolderOnArchiveRowAddsSeparator", false, false, true, "D:\\Out", 0,
                  kMainFolderPreset, 0, "E:\\P\\", "E:\\P\\"},
    ExtractToCase{"PresetWithoutMainFolder", true, false, true, "D:\\Out", 1, kPlainPreset, 0,
                  "E:\\P", "E:\\P"},
    ExtractToCase{"PresetWithoutFolderMeansOwnPlace", true, false, false, "D:\\Out", 1,
                  kPresetWithoutFolder, 0, "\\In\\Rel", "\\In\\Rel"},
    ExtractToCase{"OutOfRangePresetUsesTheRow", true, false, false, "D:\\Out", 1, kTestPreset, 1,
                  "D:\\Out\\Rel", "D:\\Out\\Rel"}),
    [](const auto& info) { return std::string(info.param.name); });

// The order matters: each folder is resolved while its row is still open, and only then is the row
// marked finished or in work. Afterwards the stored value has to be returned.
TEST(EffectiveExtractToKept, OnceTheRowIsProcessedOrFinished)
{
    test::JobListFixture f;
    f.list.CreateRow(test::FolderCandidate());
    f.list.CreateRow(test::FolderCandidate());
    CListItem& finished = *f.list.rowAt(0);
    CListItem& current = *f.list.rowAt(1);
    for (CListItem* row : {&finished, &current}) {
        row->sameFolder = false;
        row->extractTo = native("\\Out");
        row->inRun = false;
    }
    const std::string before = native("\\Out\\Rel");
    ASSERT_EQ(finished.EffectiveExtractTo(), before);
    finished.state = StateAllOk;
    f.list.setCurrentRow(1);
    // Being the current row does not freeze the folder by itself; it is still resolved here
    // because inRun is false.
    ASSERT_EQ(current.EffectiveExtractTo(), before);
    current.inRun = true;

    // Resolving again from now on would give "\Out" without the name, so the checks below can tell
    // a kept value from a new one.
    f.settings.MainFolder = 0;

    EXPECT_EQ(finished.EffectiveExtractTo(), before);
    EXPECT_EQ(finished.ExtractToDisplay(), before);
    EXPECT_EQ(current.EffectiveExtractTo(), before);

    // The reset drops both inRun and the stored folder, so the next call sees MainFolder off and
    // returns "\Out".
    current.ResetRow();
    EXPECT_EQ(current.EffectiveExtractTo(), native("\\Out"));
}

// Without a list there are no presets or settings to read: preset index 0 is ignored, test stays
// off, and MainFolder counts as on, which adds "Rel" to "\Out".
TEST(EffectiveOptionsWithoutList, UseTheBuiltInDefaults)
{
    CListItem row;
    row.itemType = "folder";
    row.folderName = "Rel";
    row.path = native("\\In\\Rel");
    row.sameFolder = false;
    row.extractTo = native("\\Out");
    row.presetIndex = 0;
    EXPECT_EQ(row.EffectiveExtractTo(), native("\\Out\\Rel"));
    EXPECT_FALSE(row.EffectiveTestOnly());
}

}
}
