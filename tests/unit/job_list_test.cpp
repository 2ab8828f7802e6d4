// Rows as the job list creates them, the check-box toggles, the extract-to
// folder and what an extracted file takes out of the working lists.
#include "core/job_list/job_list.h"

#include "job_list_fixture.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

using test::native;

// A job list is driven through its public calls while a recording view notes what it was told, so
// the tests can check both the row and the notification. Rows start from a candidate plus
// settings, history and presets. After that, toggles and folder changes go through the list, which
// may refuse them depending on preset, state and run position. The last group runs extracted files
// past a row's cleanup report and the list's shared working lists.
TEST(CreateRow, FillsTheRowFromTheCandidateAndTellsTheView)
{
    test::JobListFixture f;
    f.list.CreateRow(test::FolderCandidate());
    f.list.CreateRow(test::ArchiveCandidate(3));

    ASSERT_EQ(f.list.rowCount(), 2);
    const CListItem& folder = *f.list.rowAt(0);
    EXPECT_EQ(folder.owner, &f.list);
    EXPECT_EQ(folder.path, native("\\In\\Rel"));
    // The parent is the path without its last part, for folders and archives alike. The archive
    // below therefore gets the folder row's own path as its parent.
    EXPECT_EQ(folder.parentFolder, native("\\In"));
    EXPECT_EQ(folder.displayName, "Rel");
    EXPECT_EQ(folder.folderName, "Rel");
    EXPECT_EQ(folder.itemType, "folder");
    EXPECT_EQ(folder.state, StateWaiting);
    EXPECT_EQ(folder.StatusDisplay(), "");
    // Minus one means no progress yet, which differs from a bar at zero.
    EXPECT_EQ(folder.progress, -1);
    EXPECT_EQ(folder.presetIndex, -1);
    EXPECT_TRUE(folder.inRun);
    EXPECT_FALSE(folder.selected);

    const CListItem& archive = *f.list.rowAt(1);
    EXPECT_EQ(archive.parentFolder, native("\\In\\Rel"));
    EXPECT_EQ(archive.displayName, "movie.part01.rar");
    // Only a folder row carries a folder name; an archive leaves it empty even though its parent
    // is known.
    EXPECT_EQ(archive.folderName, "");
    EXPECT_EQ(archive.presetIndex, 3);

    // The view hears the new count after each row, not once at the end.
    EXPECT_EQ(f.view.itemCounts, (std::vector<int>{1, 2}));
    EXPECT_EQ(f.list.rowAt(2), nullptr);
    EXPECT_EQ(f.list.rowAt(-1), nullptr);
}

// Paths in a case are written with backslashes and pass through native before use, the history as
// well as the expected folder. The last four fields are what the new row must hold.
struct DefaultsCase {
    const char* name;
    bool folderRow;
    int outputToInput;
    std::vector<std::string> history;
    int testForAll;
    int cleanupForAll;
    int presetIndex;  // index 0 names a test preset
    const char* extractTo;
    bool sameFolder;
    bool testOnly;
    bool cleanup;
};

class NewRowDefaults : public testing::TestWithParam<DefaultsCase> {};

TEST_P(NewRowDefaults, ComeFromSettingsAndHistory)
{
    const DefaultsCase& c = GetParam();
    test::JobListFixture f;
    f.settings.OutputToInput = c.outputToInput;
    for (const std::string& entry : c.history)
        f.settings.history.push_back(native(entry));
    f.settings.TestForAll = c.testForAll;
    f.settings.CleanupForAll = c.cleanupForAll;
    settings::CPresets testPreset;
    testPreset.OutputToInput = 1;
    testPreset.Name = "Test only";
    testPreset.Test = 1;
    // The single preset has index 0, so a case with presetIndex 1 is out of range. It is added for
    // all cases, and those with -1 must not be affected by it.
    f.settings.presets.push_back(testPreset);

    // Comes after all settings are in place, since the defaults under test are the values a row
    // receives when it is created.
    f.list.CreateRow(c.folderRow ? test::FolderCandidate(c.presetIndex) : test::ArchiveCandidate(c.presetIndex));

    const CListItem& row = *f.list.rowAt(0);
    EXPECT_EQ(row.extractTo, native(c.extractTo));
    EXPECT_EQ(row.sameFolder, c.sameFolder);
    EXPECT_EQ(row.testOnly, c.testOnly);
    EXPECT_EQ(row.cleanup, c.cleanup);
}

// An archive without history extracts to its parent and a folder to itself, which is \In\Rel for
// both candidates. Testing wins over cleanup: with both settings on, cleanup ends up off. A test
// preset also turns cleanup off but leaves the row's own testOnly false, because the test comes
// from the preset. An index that names no preset behaves like having none.
INSTANTIATE_TEST_SUITE_P(Settings, NewRowDefaults, testing::Values(
    DefaultsCase{"ArchiveTakesNewestHistoryEntry", false, 0, {"\\Out\\A", "\\Out\\B"}, 0, 0, -1,
                 "\\Out\\A", false, false, false},
    DefaultsCase{"ArchiveWithEmptyHistoryStaysInItsFolder", false, 0, {}, 0, 0, -1, "\\In\\Rel", true, false, false},
    DefaultsCase{"FolderWithEmptyHistoryStaysInItself", true, 0, {}, 0, 0, -1, "\\In\\Rel", true, false, false},
    DefaultsCase{"OutputToInputIgnoresHistory", true, 1, {"\\Out\\A"}, 0, 0, -1, "\\In\\Rel", true, false, false},
    DefaultsCase{"HistoryEntryIsNormalized", false, 0, {"\\Out\\\\A"}, 0, 0, -1, "\\Out\\A", false, false, false},
    DefaultsCase{"CleanupForAll", false, 0, {}, 0, 1, -1, "\\In\\Rel", true, false, true},
    DefaultsCase{"TestForAllTurnsCleanupOff", false, 0, {}, 1, 1, -1, "\\In\\Rel", true, true, false},
    DefaultsCase{"TestPresetTurnsCleanupOff", false, 0, {}, 0, 1, 0, "\\In\\Rel", true, false, false},
    DefaultsCase{"OutOfRangePresetKeepsCleanup", false, 0, {}, 0, 1, 1, "\\In\\Rel", true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SetExtractTo, StoresTheNormalizedFolderAndRedrawsTheRow)
{
    test::JobListFixture f;
    f.list.CreateRow(test::ArchiveCandidate());
    f.list.CreateRow(test::ArchiveCandidate());

    // The leading pair of separators marks a network path and is kept, the doubled one inside is
    // reduced to one, and the share root gains a closing separator.
    f.list.SetExtractTo(1, native("\\\\server\\\\share"));
    // Row 5 does not exist, so the call must neither store anything nor ask for a redraw; the
    // view's record holds row 1 alone.
    f.list.SetExtractTo(5, native("\\Out"));

    EXPECT_EQ(f.list.rowAt(1)->extractTo, native("\\\\server\\share\\"));
    EXPECT_EQ(f.view.redrawnRows, (std::vector<int>{1}));
}

enum class Toggle { Test, Cleanup };

// Holds the row's position, preset, state and two flags before the toggle, then both flags after
// it. A refused toggle is a case whose flags are the same before and after.
struct ToggleCase {
    const char* name;
    Toggle toggle;
    int row;         // of three
    int currentRow;
    int presetIndex; // index 0 names a preset
    int state;
    bool testOnly, cleanup;
    bool testAfter, cleanupAfter;
};

class CheckBoxToggles : public testing::TestWithParam<ToggleCase> {};

TEST_P(CheckBoxToggles, ObeyPresetStateAndRunPosition)
{
    const ToggleCase& c = GetParam();
    test::JobListFixture f;
    settings::CPresets preset;
    preset.CleanUp = 1;
    preset.Name = "P";
    f.settings.presets.push_back(preset);
    for (int i = 0; i < 3; ++i)
        f.list.CreateRow(test::ArchiveCandidate(c.presetIndex));
    CListItem& row = *f.list.rowAt(c.row);
    // The fields are written straight into the row, past the list's own checks, so that a case can
    // start from any combination. They need no redraw, which keeps the view's record empty until
    // the toggle.
    row.state = c.state;
    row.testOnly = c.testOnly;
    row.cleanup = c.cleanup;
    f.list.setCurrentRow(c.currentRow);

    c.toggle == Toggle::Test ? f.list.ToggleTest(c.row) : f.list.ToggleCleanup(c.row);

    EXPECT_EQ(row.testOnly, c.testAfter);
    EXPECT_EQ(row.cleanup, c.cleanupAfter);
    // Derived from the case instead of being listed in it: a toggle that changes either flag must
    // redraw its row exactly once, and a refused one must not redraw at all.
    const bool changed = c.testAfter != c.testOnly || c.cleanupAfter != c.cleanup;
    EXPECT_EQ(f.view.redrawnRows, changed ? std::vector<int>{c.row} : std::vector<int>{});
}

// Both are -1 but stand in different columns: the first means the row has no preset, the second
// that no row is running.
constexpr int kNone = -1;
constexpr int kIdle = -1;

// The two boxes have different limits during a run. With row 1 current, test can change on row 2
// but not on row 1, while cleanup can still change on row 1 but not on row 0. Switching test on
// clears cleanup, and switching it off does not bring cleanup back. A valid preset or a final
// state blocks both toggles, and a row set to test refuses cleanup.
INSTANTIATE_TEST_SUITE_P(Rows, CheckBoxToggles, testing::Values(
    ToggleCase{"TestOnTurnsCleanupOff", Toggle::Test, 0, kIdle, kNone, StateWaiting, false, true, true, false},
    ToggleCase{"TestOffLeavesCleanupOff", Toggle::Test, 0, kIdle, kNone, StateWaiting, true, false, false, false},
    ToggleCase{"TestAfterCurrentRow", Toggle::Test, 2, 1, kNone, StateWaiting, false, false, true, false},
    ToggleCase{"TestNotOnCurrentRow", Toggle::Test, 1, 1, kNone, StateWaiting, false, true, false, true},
    ToggleCase{"TestNotWithPreset", Toggle::Test, 0, kIdle, 0, StateWaiting, false, true, false, true},
    ToggleCase{"TestWithOutOfRangePreset", Toggle::Test, 0, kIdle, 1, StateWaiting, false, true, true, false},
    ToggleCase{"TestNotOnFinishedRow", Toggle::Test, 0, kIdle, kNone, StateAllOk, false, true, false, true},
    ToggleCase{"CleanupFlips", Toggle::Cleanup, 0, kIdle, kNone, StateWaiting, false, false, false, true},
    ToggleCase{"CleanupOnCurrentRow", Toggle::Cleanup, 1, 1, kNone, StateWaiting, false, true, false, false},
    ToggleCase{"CleanupNotBeforeCurrentRow", Toggle::Cleanup, 0, 1, kNone, StateWaiting, false, true, false, true},
    ToggleCase{"CleanupNotWhileTesting", Toggle::Cleanup, 0, kIdle, kNone, StateWaiting, true, false, true, false},
    ToggleCase{"CleanupNotWithPreset", Toggle::Cleanup, 0, kIdle, 0, StateWaiting, false, false, false, false},
    ToggleCase{"CleanupNotOnSkippedRow", Toggle::Cleanup, 2, kIdle, kNone, StateSkipped, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckBoxTogglesOutsideTheList, ChangeNothing)
{
    test::JobListFixture f;
    f.list.CreateRow(test::ArchiveCandidate());
    // One past the last row, while the next call goes below the first. Both must be ignored
    // without a redraw.
    f.list.ToggleTest(1);
    f.list.ToggleCleanup(-1);
    EXPECT_TRUE(f.view.redrawnRows.empty());
}

// The report belongs to row 1 alone, while the cleanup list and the folders to keep are shared
// through the list's working lists. Row 1 is made current to match a run that has reached it.
class ExtractedFiles : public testing::Test {
protected:
    ExtractedFiles()
    {
        f.list.CreateRow(test::FolderCandidate());
        f.list.CreateRow(test::FolderCandidate());
        f.list.setCurrentRow(1);
        CListItem& row = *f.list.rowAt(1);
        // The first and third entries differ only in letter case, so a match that ignores case
        // fits both. That lets a test see whether one or both are taken out.
        row.cleanupReport = {remaining("\\In\\Rel\\readme.txt"), remaining("\\In\\Rel\\Extra\\notes.txt"),
                             remaining("\\In\\Rel\\README.TXT")};
        f.list.workingLists().cleanupList.add(native("\\In\\Rel\\readme.txt"), FileCheck);
        // Listed for deletion but absent from the report, which separates the two effects an
        // extracted file can have.
        f.list.workingLists().cleanupList.add(native("\\In\\Rel\\movie.nfo"), FileNfo);
    }

    static ReportInfo remaining(const char* path) { return {.file = native(path), .message = native(path), .detail = "", .kind = 1}; }

    std::vector<std::string> reportedFiles() const
    {
        std::vector<std::string> files;
        for (const ReportInfo& entry : f.list.rowAt(1)->cleanupReport)
            files.push_back(entry.file);
        return files;
    }

    std::vector<std::string> cleanupPaths() const
    {
        std::vector<std::string> paths;
        for (const CFileInformation& entry : f.list.workingLists().cleanupList.entries())
            paths.push_back(entry.path);
        return paths;
    }

    test::JobListFixture f;
};

TEST_F(ExtractedFiles, TakeOutTheFirstReportEntryKeepTheFolderAndAreNotDeleted)
{
    // The spelling matches neither report entry exactly, so comparison must ignore case. The first
    // fitting entry, readme.txt, goes and README.TXT stays, and the same file leaves the deletion
    // list. The folder is kept in the spelling of the call, \IN\Rel.
    f.list.NoteExtractedFile(*f.list.rowAt(1), native("\\IN\\Rel\\ReadMe.txt"));

    EXPECT_EQ(reportedFiles(), (std::vector<std::string>{native("\\In\\Rel\\Extra\\notes.txt"),
                                                        native("\\In\\Rel\\README.TXT")}));
    EXPECT_EQ(f.list.workingLists().keepFolders, (std::vector<std::string>{native("\\IN\\Rel")}));
    EXPECT_EQ(cleanupPaths(), (std::vector<std::string>{native("\\In\\Rel\\movie.nfo")}));

    // The same file again takes out README.TXT, the remaining match. Its folder is added as a
    // second entry, because \In\Rel and \IN\Rel are compared with case.
    f.list.NoteExtractedFile(*f.list.rowAt(1), native("\\In\\Rel\\readme.txt"));

    EXPECT_EQ(reportedFiles(), (std::vector<std::string>{native("\\In\\Rel\\Extra\\notes.txt")}));
    EXPECT_EQ(f.list.workingLists().keepFolders, (std::vector<std::string>{native("\\IN\\Rel"), native("\\In\\Rel")}));
}

TEST_F(ExtractedFiles, OnlyListedForDeletionKeepNoFolder)
{
    // The file leaves the deletion list even though no report entry matches. A folder to keep is
    // noted only when an entry was taken out of the report, so none is added here.
    f.list.NoteExtractedFile(*f.list.rowAt(1), native("\\In\\Rel\\movie.nfo"));

    EXPECT_EQ(reportedFiles().size(), 3u);
    EXPECT_TRUE(f.list.workingLists().keepFolders.empty());
    EXPECT_EQ(cleanupPaths(), (std::vector<std::string>{native("\\In\\Rel\\readme.txt")}));
}

TEST_F(ExtractedFiles, UnknownToBothListsChangeNothing)
{
    f.list.NoteExtractedFile(*f.list.rowAt(1), native("\\Out\\movie.mkv"));

    EXPECT_EQ(reportedFiles().size(), 3u);
    EXPECT_TRUE(f.list.workingLists().keepFolders.empty());
    EXPECT_EQ(cleanupPaths().size(), 2u);
}

// Callers hold pointers and references to rows while more are added, as the tests here do. Storage
// that moved its elements when it grew would leave first dangling.
TEST(Rows, KeepTheirAddressWhileRowsAreAppended)
{
    test::JobListFixture f;
    f.list.CreateRow(test::FolderCandidate());
    const CListItem* first = f.list.rowAt(0);
    for (int i = 0; i < 100; ++i)
        f.list.CreateRow(test::ArchiveCandidate());
    EXPECT_EQ(f.list.rowAt(0), first);
    EXPECT_EQ(first->path, native("\\In\\Rel"));
}

}
}
