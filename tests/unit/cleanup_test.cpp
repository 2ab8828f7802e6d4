// Cleanup of a release folder on disk after its row was extracted: which
// files and folders go, which stay, and what the cleanup report says.
#include "core/cleanup/cleanup_entries.h"
#include "core/cleanup/cleanup_files.h"
#include "core/cleanup/delete_remaining.h"
#include "core/cleanup/remove_folders.h"

#include "release_folder_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillon::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Files go first because a folder can only be removed once it is empty. Both steps get the same
// aborted flag, as they would within one run.
void RunCleanup(ReleaseFolder& release, bool aborted = false)
{
    CleanupFiles(release.row(), release.lists, release.settings, release.info, aborted);
    RemoveFolders(release.row(), release.lists, release.settings, aborted);
}

// The remaining field is the exact listing expected from Remaining(), in its order, with a slash
// at the end of folder names. An empty list means that nothing is left in the release folder.
struct KeepCase {
    const char* name;
    bool extractInPlace;
    bool keepExtras;
    std::vector<std::string> remaining;
};

class CleanupOfRelease : public testing::TestWithParam<KeepCase> {};

TEST_P(CleanupOfRelease, DeletesWhatIsDueAndKeepsTheRest)
{
    const KeepCase& c = GetParam();
    ReleaseFolder release(c.extractInPlace);
    // One flag drives all four keep settings, so a case keeps either every kind of extra or none.
    release.settings.NFO = release.settings.Sample = release.settings.Covers = release.settings.Subs = c.keepExtras;

    RunCleanup(release);

    EXPECT_EQ(release.Remaining(), c.remaining);
    EXPECT_THAT(release.row().cleanupReport, IsEmpty());
    // The single line comes from CleanupFiles; RemoveFolders is not given the info sink at all.
    ASSERT_THAT(release.info.lines, testing::SizeIs(1));
    EXPECT_EQ(release.info.lines[0].text, "Performing cleanup");
    EXPECT_EQ(release.info.lines[0].kind, 201);
}

// The lambda turns each case's name into the end of the test name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, CleanupOfRelease, testing::Values(
    // Kept extras were copied elsewhere first: the whole release goes.
    KeepCase{"ExtractedElsewhereKeepingExtras", false, true, {}},
    KeepCase{"ExtractedElsewhereKeepingNothing", false, false, {}},
    // In place the kept extras already are where they belong, with their folders.
    KeepCase{"InPlaceKeepingExtras", true, true,
             {"Covers/", "Covers/front.jpg", "Sample/", "Sample/sample.mkv", "Subs/", "Subs/movie.idx", "movie.nfo"}},
    // Only the row's own folder stays: it is the extract-to folder.
    KeepCase{"InPlaceKeepingNothing", true, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cleanup, KeptFolderStaysWithItsFiles)
{
    ReleaseFolder release(false);
    // The folder is put on both lists below, so the test shows that an entry in keepFolders wins
    // over the same entry in removeFolders.
    WriteFile(release.release / "Extras" / "info.nfo");
    release.lists.removeFolders.push_back(release.Path("Extras"));
    release.lists.keepFolders.push_back(release.Path("Extras"));

    RunCleanup(release);

    EXPECT_EQ(release.Remaining(), (std::vector<std::string>{"Extras/", "Extras/info.nfo"}));
    // The release folder itself is not empty, which the report says.
    ASSERT_THAT(release.row().cleanupReport, testing::SizeIs(1));
    EXPECT_EQ(release.row().cleanupReport[0].file, utf8(release.release));
    EXPECT_EQ(release.row().cleanupReport[0].kind, CleanupFolderFailed);
}

struct HaltCase {
    const char* name;
    bool cleanupOn;
    bool aborted;
    bool errorEntry;
};

// Each case trips one halting condition and leaves the other two permitting cleanup, so a failing
// case points straight at the condition that was ignored.
class CleanupHalted : public testing::TestWithParam<HaltCase> {};

TEST_P(CleanupHalted, DeletesNothingAtAll)
{
    const HaltCase& c = GetParam();
    ReleaseFolder release(false);
    release.row().cleanup = c.cleanupOn;
    // One entry in the row's error report is enough to halt cleanup, although cleanup is on and
    // nothing was aborted.
    if (c.errorEntry)
        release.row().errorReport.push_back({release.Path("movie.rar"), "CRC failed in movie.mkv", {}, 0});
    // Taken before the run, so the comparison holds whatever files the fixture puts in the
    // release.
    const std::vector<std::string> before = release.Remaining();

    RunCleanup(release, c.aborted);

    EXPECT_EQ(release.Remaining(), before);
    EXPECT_THAT(release.row().cleanupReport, IsEmpty());
    // Not even the "Performing cleanup" line may appear, so the conditions must be checked before
    // anything is announced.
    EXPECT_THAT(release.info.lines, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rows, CleanupHalted, testing::Values(
    HaltCase{"CleanupOff", false, false, false},
    HaltCase{"Aborted", true, true, false},
    HaltCase{"RowHasAnError", true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cleanup, PresetKeepOptionsOverrideTheSettings)
{
    ReleaseFolder release(true);
    // The settings keep all four kinds while the preset keeps only the NFO. If the settings still
    // counted, the sample, covers and subtitles would remain as well.
    release.settings.NFO = release.settings.Sample = release.settings.Covers = release.settings.Subs = 1;
    settings::CPresets keepNfoOnly;
    keepNfoOnly.NFO = 1;
    keepNfoOnly.CleanUp = 1;
    keepNfoOnly.Name = "Nfo";
    release.settings.presets.push_back(keepNfoOnly);
    release.row().presetIndex = 0;
    // The row's own flag is off while the preset's CleanUp is on. Files are deleted all the same,
    // which shows that the preset decides this too.
    release.row().cleanup = false;

    RunCleanup(release);

    EXPECT_EQ(release.Remaining(), (std::vector<std::string>{"movie.nfo"}));
}

TEST(Cleanup, UnrecognisedFileFailsTheFolderUntilDeleteRemaining)
{
    ReleaseFolder release(false);
    WriteFile(release.release / "readme.txt");
    const std::string readme = release.Path("readme.txt");
    // This entry is in the report before cleanup runs and must survive it. The folder's failure is
    // appended behind it, which is why the checks below look at index 1.
    release.row().cleanupReport.push_back({readme, readme, {}, CleanupRemaining});

    RunCleanup(release);

    EXPECT_EQ(release.Remaining(), (std::vector<std::string>{"readme.txt"}));
    const std::string folder = utf8(release.release);
    ASSERT_THAT(release.row().cleanupReport, testing::SizeIs(2));
    EXPECT_EQ(release.row().cleanupReport[1].file, folder);
    EXPECT_THAT(release.row().cleanupReport[1].message, testing::StartsWith(folder + ": "));
    // The reason after the colon is not pinned to a wording; the test only asks that there is some
    // text beyond the folder and the two characters ": ".
    EXPECT_GT(release.row().cleanupReport[1].message.size(), folder.size() + 2);
    EXPECT_EQ(release.row().cleanupReport[1].kind, CleanupFolderFailed);

    // DeleteRemaining only takes rows in this state, and okStatusText is what the row must show
    // again once nothing is left over.
    release.row().state = StateCleanupFailed;
    release.row().okStatusText = "All OK (2 s)";
    release.list.setCurrentRow(-1);

    // The result holds the indexes of the rows that were finished, here row 0. The readme has to
    // be deleted before the folder, which is only then empty; that is also the order of the report
    // entries.
    EXPECT_THAT(DeleteRemaining(release.list, kAllRowsOfTheRun, release.settings), ElementsAre(0));
    EXPECT_FALSE(std::filesystem::exists(release.release));
    EXPECT_THAT(release.row().cleanupReport, IsEmpty());
    EXPECT_EQ(release.row().state, StateAllOk);
    EXPECT_EQ(release.row().statusText, "All OK (2 s)");
}

TEST(Cleanup, DeleteRemainingLeavesWhatStillFails)
{
    ReleaseFolder release(false);
    // This file is in no report entry, so the folder stays non-empty and its removal must fail
    // again. Emptying the folder recursively would destroy a file that the user was never told
    // about.
    WriteFile(release.release / "Extras" / "keep.txt");
    const std::string extras = release.Path("Extras");
    release.row().state = StateCleanupFailed;
    release.row().cleanupReport.push_back({extras, extras + ": old text", {}, CleanupFolderFailed});

    EXPECT_THAT(DeleteRemaining(release.list, 0, release.settings), IsEmpty());
    EXPECT_TRUE(std::filesystem::exists(release.release / "Extras" / "keep.txt"));
    ASSERT_THAT(release.row().cleanupReport, testing::SizeIs(1));
    // The second failure replaces the old message, so the report tells why the latest attempt
    // failed and does not grow with each try.
    EXPECT_NE(release.row().cleanupReport[0].message, extras + ": old text");
    EXPECT_EQ(release.row().state, StateCleanupFailed);
}

TEST(Cleanup, DeleteRemainingTakesOnlyCleanupFailedRowsOfTheRun)
{
    ReleaseFolder release(false);
    WriteFile(release.release / "readme.txt");
    const std::string readme = release.Path("readme.txt");
    release.row().cleanupReport.push_back({readme, readme, {}, CleanupRemaining});
    release.row().state = StateCleanupFailed;
    // The state would qualify, but the row is not part of the run, so a request for all rows of
    // the run must pass over it.
    release.row().inRun = false;

    EXPECT_THAT(DeleteRemaining(release.list, kAllRowsOfTheRun, release.settings), IsEmpty());
    release.row().inRun = true;
    // Now the row is in the run but in the wrong state. Naming it directly by its index does not
    // get round the state check.
    release.row().state = StateFailed;
    EXPECT_THAT(DeleteRemaining(release.list, 0, release.settings), IsEmpty());
    EXPECT_TRUE(std::filesystem::exists(readme));
}

}
}
