// Whole rows processed end to end with no window: real release folders and
// archives, real worker threads, the driver's messages drained by the test as
// the window thread would.
#include "driver_fixture.h"

#include "core/rows/add_items.h"
#include "core/cleanup/delete_remaining.h"
#include "core/rows/rar_sets.h"

#include "support/fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace quillon {
namespace {

namespace fs = std::filesystem;
using test::fixturePath;
using test::utf8;

// The main window's side of a drop while a run is busy: nothing is asked of it.
class QuietAddItemsHost : public AddItemsHost {
public:
    void addLine(std::string_view, std::string_view, int, bool) override {}
    void postWrongTypesMessage() override {}
    void postSameSetMessage() override {}
    void postBatchAdded() override {}
    void bringToFront() override {}
    void setTaskbarOverlay(TaskbarOverlay) override {}
    // With false here and empty bodies elsewhere, AddItems changes nothing but the list, so what
    // the tests see comes from the rows it added.
    bool presetLaunchPending() const override { return false; }
    void clearPresetLaunch() override {}
    void startProcessing() override {}
};

// A test copies fixtures below "in", adds rows for them, points them at "out" and calls run();
// list, settings, host and driver come from the fixture base. Expectations are read after run()
// has returned.
struct DriverTest : testing::Test, test::DriverFixture {
    test::TempDir temp;

    // Copies a fixture file or a whole folder into "in" and returns its UTF-8 path with native
    // separators. The copy does not overwrite, so a test that uses one fixture for several rows
    // gives each copy its own name through "as"; a repeated name would throw.
    std::string copy(const char* relative, const char* as = nullptr)
    {
        // The temporary string behind c_str() lives until the end of this full expression, by
        // which time the path has taken its characters.
        const fs::path target = temp.path() / "in" / (as ? as : fs::path(relative).filename().string().c_str());
        fs::create_directories(target.parent_path());
        fs::copy(fixturePath(relative), target, fs::copy_options::recursive);
        return utf8(fs::path(target).make_preferred());
    }

    // An existing folder, as the user picks one.
    std::string out() const
    {
        // Creating a folder that exists is no error, so out() can be called again and again within
        // one test.
        fs::create_directories(temp.path() / "out");
        return utf8(fs::path(temp.path() / "out").make_preferred());
    }

    // Appends a row and returns a reference to it. Tests hold such references while they add
    // further rows, so the list must not move its rows as it grows.
    CListItem& addRow(const std::string& path, const char* type, bool cleanup = false)
    {
        list.CreateRow({fs::path(path).filename().string(), path, type, -1});
        CListItem& row = *list.rowAt(list.rowCount() - 1);
        row.cleanup = cleanup;
        return row;
    }

    // The folder is set by index for the last row of the list, whichever row is passed. Call it
    // directly after addRow(), before another row is added.
    void extractTo(CListItem& row, const std::string& folder)
    {
        row.sameFolder = false;
        list.SetExtractTo(list.rowCount() - 1, folder);
    }

    // Starts the run, then drains the driver's messages on the test's thread until the list is
    // done. A test passes onMessage to act at a chosen moment of the run, as a click or a timer
    // would; the driver must be idle again afterwards.
    void run(const std::function<void(const EngineMessage&)>& onMessage = {})
    {
        driver.Process();
        host.runUntilListDone(driver, onMessage);
        EXPECT_FALSE(driver.busy());
    }

    // Lists what is below the folder, subfolders included as entries of their own, with "/" as
    // separator. The disk gives no fixed order, hence the sort; it goes by character code, so
    // "Old.Show" comes before "old.show".
    std::vector<std::string> names(const std::string& folder) const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(fs::u8path(folder)))
            found.push_back(entry.path().lexically_relative(fs::u8path(folder)).generic_string());
        std::sort(found.begin(), found.end());
        return found;
    }
};

TEST_F(DriverTest, ReleaseExtractedElsewhereKeepsExtrasDeletesTheRestAndReportsTheLeftover)
{
    const std::string release = copy("release/Movie.2010.720p-GRP");
    CListItem& row = addRow(release, kItemFolder, true);
    extractTo(row, out());

    run();

    EXPECT_EQ(row.state, StateCleanupFailed) << row.statusText;
    EXPECT_EQ(row.statusText, "Cleanup failed (double click for cleanup report)");
    // The leftover, and the folder that therefore stays.
    ASSERT_EQ(row.cleanupReport.size(), 2u);
    // Kind 1 is a file left over, kind 3 a folder that could not be removed because of it.
    EXPECT_EQ(row.cleanupReport[0].kind, 1);
    EXPECT_TRUE(row.cleanupReport[0].file.ends_with("readme.txt"));
    EXPECT_EQ(row.cleanupReport[1].kind, 3);
    EXPECT_EQ(row.cleanupReport[1].file, release);
    // The streamed text is evaluated only when the expectation fails, which means the report has
    // an entry; on an empty report [0] is not reached.
    EXPECT_TRUE(row.errorReport.empty()) << row.errorReport[0].message;
    EXPECT_EQ(names(release), std::vector<std::string>{"readme.txt"});
    // A release extracted elsewhere gets a subfolder named after it, so the names are looked up
    // one level below out().
    const auto extracted = names(out() + kPathSeparator + "Movie.2010.720p-GRP");
    EXPECT_TRUE(std::find(extracted.begin(), extracted.end(), "Movie.2010.720p-GRP.mkv") != extracted.end());
    EXPECT_TRUE(std::find(extracted.begin(), extracted.end(), "movie.2010.720p-grp.nfo") != extracted.end());
    // Lines of kind 207 name the volume being read. Three of them show that extraction went on
    // through the whole set, not just its first file.
    const auto volumes = host.linesOfKind(207);
    ASSERT_EQ(volumes.size(), 3u);
    EXPECT_TRUE(volumes[0].starts_with("Extracting from: ")) << volumes[0];
    // A finished row goes to -1 and does not stay at its last percentage.
    EXPECT_EQ(row.progress, -1);

    // "Delete remaining" of the cleanup report finishes the job.
    EXPECT_EQ(DeleteRemaining(list, 0, settings), std::vector<int>{0});
    EXPECT_EQ(row.state, StateAllOk);
    EXPECT_FALSE(fs::exists(fs::u8path(release)));
}

TEST_F(DriverTest, OldNamingReleaseInPlaceEndsAllOkWithVolumesGone)
{
    // No extractTo() follows, so the output lands in the release folder itself, next to the files
    // that cleanup deletes.
    const std::string release = copy("release/Old.Show.S01E01-GRP");
    CListItem& row = addRow(release, kItemFolder, true);

    run();

    EXPECT_EQ(row.state, StateAllOk) << row.statusText;
    EXPECT_EQ(row.StatusDisplay(), "All OK");
    EXPECT_EQ(host.linesOfKind(200).back(), "All OK");
    // Cleanup has to tell its own output from the release: the volumes and the .sfv go, while the
    // extracted .mkv and the .nfo stay. The extra parentheses keep the macro from splitting the
    // list at its comma.
    EXPECT_EQ(names(release), (std::vector<std::string>{"Old.Show.S01E01-GRP.mkv", "old.show.s01e01-grp.nfo"}));
}

// An item that ends without being handled and without an error (here an .nfo
// copy that cannot replace a folder of its name) leaves the row All OK, but
// nothing is cleaned up and the row gets no "All OK" line.
TEST_F(DriverTest, ItemLeftUnhandledWithoutAnErrorEndsAllOkWithoutCleanup)
{
    const std::string release = copy("release/Old.Show.S01E01-GRP");
    CListItem& row = addRow(release, kItemFolder, true);
    extractTo(row, out());
    fs::create_directories(fs::u8path(out()) / "Old.Show.S01E01-GRP" / "old.show.s01e01-grp.nfo");

    run();

    EXPECT_EQ(row.state, StateAllOk) << row.statusText;
    EXPECT_TRUE(row.errorReport.empty()) << row.errorReport[0].message;
    EXPECT_TRUE(row.cleanupReport.empty());
    // Seven entries are the untouched release: with cleanup on, a single deletion would lower the
    // count.
    EXPECT_EQ(names(release).size(), 7u);
    EXPECT_TRUE(fs::exists(fs::u8path(out()) / "Old.Show.S01E01-GRP" / "Old.Show.S01E01-GRP.mkv"));
    // The state alone would not tell this ending from a full success, so the posted lines are
    // counted: one "Completed OK" for the archive and no "All OK" for the row.
    const auto verdicts = host.linesOfKind(200);
    EXPECT_EQ(std::count(verdicts.begin(), verdicts.end(), "Completed OK"), 1);
    EXPECT_EQ(std::count(verdicts.begin(), verdicts.end(), "All OK"), 0);
}

TEST_F(DriverTest, DamagedArchiveFailsAndNothingIsDeleted)
{
    const std::string archive = copy("rar5/damaged-data.rar");
    // Cleanup is on, so the archive still being there at the end is owed to the failure and not to
    // the option.
    CListItem& row = addRow(archive, kItemRar, true);
    extractTo(row, out());

    run();

    EXPECT_EQ(row.state, StateFailed);
    EXPECT_EQ(row.statusText, "Failed (double click for error report)");
    EXPECT_FALSE(row.errorReport.empty());
    EXPECT_TRUE(fs::exists(fs::u8path(archive)));
}

TEST_F(DriverTest, CorruptHeaderIsPassedOverAndFailsTheRow)
{
    CListItem& row = addRow(copy("rar5/damaged-header.rar"), kItemRar);
    extractTo(row, out());
    run();
    EXPECT_EQ(row.state, StateFailed);
    // The working lists still hold the last row's items after the run. at() throws on an empty
    // list, so a missing item fails the test here and the next line can index freely.
    EXPECT_EQ(list.workingLists().processList.at(0).damaged, true);
    // An archive passed over counts as fully done although nothing was read from it. Otherwise its
    // bytes would stay open and the row's percentage could not reach 100.
    EXPECT_EQ(list.workingLists().processList[0].doneBytes.load(), list.workingLists().processList[0].totalBytes);
}

TEST_F(DriverTest, FolderWithoutArchivesHasNothingToExtractOrTest)
{
    fs::create_directories(temp.path() / "in" / "Rel");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the run looks at it.
    std::ofstream(temp.path() / "in" / "Rel" / "a.nfo") << "nfo";
    const std::string folder = utf8(fs::path(temp.path() / "in" / "Rel").make_preferred());
    CListItem& extracting = addRow(folder, kItemFolder);
    CListItem& testing = addRow(folder, kItemFolder);
    testing.testOnly = true;

    run();

    // The .nfo alone does not make the row a success: without an archive the verdict is "nothing",
    // worded by whether the row extracts or tests.
    EXPECT_EQ(extracting.state, StateNothingToExtract);
    EXPECT_EQ(extracting.statusText, "Nothing to extract");
    EXPECT_EQ(testing.state, StateNothingToTest);
    EXPECT_EQ(testing.statusText, "Nothing to test");
}

TEST_F(DriverTest, PasswordListIsTriedInOrderAndTheRightOneIsKeptForTheNextArchive)
{
    // The matching password is second of three, so the test sees one failed try before it and
    // would see a needless try after it.
    settings.passwords = {{"a", "first"}, {"b", test::kFixturePassword}, {"c", "third"}};
    CListItem& rar = addRow(copy("rar5/encrypted-data.rar"), kItemRar);
    extractTo(rar, out());
    CListItem& zip = addRow(copy("zip/zipcrypto.zip"), kItemZip);
    extractTo(zip, out());

    run();

    EXPECT_EQ(rar.state, StateAllOk);
    EXPECT_EQ(zip.state, StateAllOk);
    // Two lines for two archives: the .rar tries the 1st and the 2nd password, then the .zip opens
    // with the one kept and announces no try. Starting over for the .zip would add a second "1st"
    // line.
    EXPECT_EQ(host.linesOfKind(212), (std::vector<std::string>{"Trying the 1st password in the Password List",
                                                               "Trying the 2nd password in the Password List"}));
    EXPECT_EQ(driver.currentPassword(), test::kFixturePassword);
}

TEST_F(DriverTest, WithoutPasswordsAndPromptTheArchiveIsSkippedByItsRelativeName)
{
    settings.PasswordPrompt = 0;
    CListItem& row = addRow(copy("rar5/encrypted-headers.rar"), kItemRar);
    extractTo(row, out());

    run();

    EXPECT_EQ(row.state, StateFailed);
    ASSERT_EQ(row.errorReport.size(), 1u);
    // The message names the archive without its folder, so the temporary path does not show up in
    // the report.
    EXPECT_EQ(row.errorReport[0].message, "Skipped password protected file:  encrypted-headers.rar");
}

TEST_F(DriverTest, PromptShowsTheWrongPasswordLineFromTheSecondTime)
{
    CListItem& row = addRow(copy("rar5/encrypted-data.rar"), kItemRar);
    extractTo(row, out());
    // One answer is used up per prompt, in this order, so the first prompt gets the wrong password
    // and the second the right one.
    host.answers = {"wrong", test::kFixturePassword};

    run();

    EXPECT_EQ(row.state, StateAllOk);
    ASSERT_EQ(host.prompts.size(), 2u);
    EXPECT_FALSE(host.prompts[0].wrongPassword);
    EXPECT_TRUE(host.prompts[1].wrongPassword);
    EXPECT_FALSE(host.prompts[1].zipFile);
    EXPECT_TRUE(host.prompts[0].fileName.ends_with("encrypted-data.rar"));
    // The animation starts once for the row and only pauses for each prompt.
    EXPECT_EQ(host.timers, (std::vector<std::string>{"start", "stop", "resume", "stop", "resume"}));
}

TEST_F(DriverTest, TaskbarProgressStartsEachRowAtZeroAndFollowsItOnlyOutsideTheTray)
{
    for (const char* name : {"first.zip", "second.zip"})
        extractTo(addRow(copy("zip/stored.zip", name), kItemZip), out() + name);

    std::size_t secondRow = 0;
    run([&](const EngineMessage& message) {
        // The message has been handled by the time it gets here, so the last recorded value is the
        // 0 that opens the second row; its index is kept before the tray is switched on.
        if (message.id == EngineMessageId::StartRow && list.currentRow() == 1) {
            secondRow = host.taskbarProgress.size() - 1;
            host.inTray = true;
        }
        // Called by hand at each message, in place of the window's timer, so progress is reported
        // without waiting for real time to pass.
        driver.ProgressTick();
    });

    const std::vector<int>& seen = host.taskbarProgress;
    // Zero would mean that the second row was not seen to start; the searches below need a stretch
    // that belongs to the first row.
    ASSERT_GT(secondRow, 0u);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_NE(std::find(seen.begin(), seen.begin() + secondRow, 100), seen.begin() + secondRow)
        << "the first row's progress reached the button";
    // From the second row on there is its opening 0 and the closing -1. The ticks in between add
    // nothing because inTray is set.
    EXPECT_EQ(std::vector<int>(seen.begin() + secondRow, seen.end()), (std::vector<int>{0, -1}))
        << "nothing while in the tray";
}

TEST_F(DriverTest, AbortMidExtractionStopsTheRowLeavesNoPartialFileAndLaterRowsWait)
{
    const std::string archive = copy("rar5/large.rar");
    CListItem& row = addRow(archive, kItemRar, true);
    extractTo(row, out());
    CListItem& later = addRow(copy("zip/stored.zip"), kItemZip);

    bool aborted = false;
    run([&](const EngineMessage& message) {
        // The first RunItem means that a worker has the archive in hand. The flag keeps later
        // messages from aborting again.
        if (message.id == EngineMessageId::RunItem && !aborted) {
            aborted = true;
            driver.Abort();
        }
    });

    EXPECT_EQ(row.state, StateStopped);
    EXPECT_EQ(row.statusText, "Stopped by user");
    EXPECT_EQ(later.state, StateWaiting);
    // Cleanup was asked for this row, yet a stopped row keeps its archive, and the half-written
    // large.bin is taken away.
    EXPECT_TRUE(fs::exists(fs::u8path(archive)));
    EXPECT_FALSE(fs::exists(fs::u8path(out()) / "large.bin"));
    EXPECT_EQ(host.linesOfKind(208), std::vector<std::string>{"Stopped by user"});
}

TEST_F(DriverTest, PauseLetsTheCurrentRowFinishAndLeavesTheRestWaiting)
{
    std::vector<CListItem*> rows;
    for (int i = 0; i < 5; ++i) {
        rows.push_back(&addRow(copy("zip/stored.zip", ("r" + std::to_string(i) + ".zip").c_str()), kItemZip));
        extractTo(*rows.back(), out() + std::to_string(i));
    }

    run([&](const EngineMessage& message) {
        // The pause comes while the third row, index 2, is running: rows 0 to 2 finish and rows 3
        // and 4 are not begun.
        if (message.id == EngineMessageId::StartRow && list.currentRow() == 2)
            driver.Pause();
    });

    EXPECT_EQ(rows[0]->state, StateAllOk);
    EXPECT_EQ(rows[2]->state, StateAllOk);
    EXPECT_EQ(rows[3]->state, StateWaiting);
    EXPECT_EQ(rows[4]->state, StateWaiting);
    // A pause ends the run as the end of the list does, and it is reported once. The three clears
    // below are those of rows 0, 1 and 2.
    EXPECT_EQ(host.runsEnded, 1);
    EXPECT_EQ(host.infoClears, 3) << "each row run starts on an empty information window";
}

// The window thread goes on working while a worker runs: drops add rows
// behind the current one, the progress timer reads the row's work items, and
// the current row's cleanup box is clicked. Under ThreadSanitizer this shows
// any access the two threads share without order.
TEST_F(DriverTest, RowsDroppedWhileWorkersRunAreProcessedInTheSameRun)
{
    const std::string release = copy("release/Old.Show.S01E01-GRP");
    CListItem& first = addRow(release, kItemFolder, true);
    std::vector<std::string> drops;
    for (int i = 0; i < 6; ++i)
        drops.push_back(copy("zip/stored.zip", ("dropped" + std::to_string(i) + ".zip").c_str()));

    QuietAddItemsHost addHost;
    size_t dropped = 0;
    run([&](const EngineMessage& message) {
        driver.ProgressTick();
        if (message.id == EngineMessageId::StartRow) {
            // Two clicks leave the box as it was, so cleanup still takes place, but the field is
            // written twice while a worker may be reading the row.
            list.ToggleCleanup(list.currentRow());
            list.ToggleCleanup(list.currentRow());
        }
        // Each StartRow or RunItem brings one drop. The first StartRow puts row 1 behind row 0,
        // the next adds another, so even the starts of rows 0 to 5 alone are enough for six drops
        // and the run does not end early.
        if ((message.id == EngineMessageId::StartRow || message.id == EngineMessageId::RunItem) &&
            dropped < drops.size()) {
            ItemBatch batch{kKeywordDrop, {drops[dropped++]}};
            AddItems(list, batch, addHost);
        }
    });

    EXPECT_EQ(dropped, drops.size());
    // One release and six drops make seven rows. The assertion stops the test here if some were
    // not added, before the loop below reads them.
    ASSERT_EQ(list.rowCount(), 1 + static_cast<int>(drops.size()));
    EXPECT_EQ(first.state, StateAllOk) << first.statusText;
    EXPECT_EQ(names(release), (std::vector<std::string>{"Old.Show.S01E01-GRP.mkv", "old.show.s01e01-grp.nfo"}));
    for (int i = 1; i < list.rowCount(); ++i) {
        const CListItem& added = *list.rowAt(i);
        EXPECT_EQ(added.state, StateAllOk) << added.path << ": " << (added.errorReport.empty() ? added.statusText : added.errorReport[0].message);
        // inRun shows that the row was taken into the run already going on, not left for a later
        // one.
        EXPECT_TRUE(added.inRun) << added.path;
    }
}

TEST_F(DriverTest, ProcessIgnoresAShortListWithNothingWaitingButRunsALongOne)
{
    // The limit lies between 49 and 50 rows: 49 finished ones are ignored, the fiftieth makes a
    // run begin although none is waiting. The names have no files behind them, which does no harm
    // as no worker is started.
    for (int i = 0; i < 49; ++i) {
        addRow("done" + std::to_string(i) + ".zip", kItemZip).state = StateAllOk;
    }
    // Called without run(), since no run begins whose end could be awaited.
    driver.Process();
    EXPECT_FALSE(driver.busy());
    EXPECT_EQ(host.runsBegun, 0);

    addRow("done49.zip", kItemZip).state = StateFailed;
    run();
    EXPECT_EQ(host.runsBegun, 1);
    EXPECT_EQ(host.workersStarted, 0);
    EXPECT_EQ(host.infoClears, 0) << "rows passed over keep the lines";
    EXPECT_EQ(list.rowAt(49)->state, StateFailed);
}

TEST_F(DriverTest, AfterAFailedRowCloseOnOkAloneRestoresInsteadOfClosing)
{
    settings.CloseOnOk = 1;
    CListItem& row = addRow(copy("rar5/damaged-data.rar"), kItemRar);
    extractTo(row, out());
    run();
    EXPECT_EQ(host.closed, 0);
    EXPECT_EQ(host.restored, 1);

    // Both options are on now, so this shows that a failed row needs CloseOnError to close, not
    // that it would be enough alone. ResetRow() makes the row wait again, without which the second
    // run would pass it over.
    settings.CloseOnError = 1;
    row.ResetRow();
    run();
    EXPECT_EQ(host.closed, 1);
}

TEST_F(DriverTest, SmartLevelRestrictsOutputForManySmallFiles)
{
    CListItem& row = addRow(copy("zip/zip64-many.zip"), kItemZip);
    // Testing goes through the archive's many entries without writing them to disk.
    row.testOnly = true;
    run();
    EXPECT_EQ(row.state, StateAllOk);
    EXPECT_EQ(host.linesOfKind(214), std::vector<std::string>{kRestrictionNotice});
    EXPECT_EQ(host.allLinesShown, 1);
}

// The window asks the driver which lines to show: all of them, at the end.
TEST_F(DriverTest, AtTheEndOfARestrictedRunAllLinesAreShownUnrestricted)
{
    CListItem& row = addRow(copy("zip/zip64-many.zip"), kItemZip);
    row.testOnly = true;
    // Empty until the callback runs, which tells "not called" apart from "called while
    // unrestricted". The value is taken inside the callback because the order matters: the
    // restriction must be lifted before the lines are shown.
    std::optional<bool> restrictedWhenShown;
    host.onAllLinesShown = [&] { restrictedWhenShown = driver.restricted(); };
    run();
    ASSERT_TRUE(restrictedWhenShown.has_value());
    EXPECT_FALSE(*restrictedWhenShown);
}

TEST_F(DriverTest, CloseRequestedAfterTheRunEndedClosesAtOnceAndNotAfterTheNextRun)
{
    CListItem& row = addRow(copy("zip/zip64-many.zip"), kItemZip);
    row.testOnly = true;
    run();
    driver.CloseWhenStopped();
    EXPECT_EQ(host.closed, 1);

    // A request still remembered from the idle close would close the window again at the end of
    // this second run and bring the count to 2.
    row.ResetRow();
    run();
    EXPECT_EQ(host.closed, 1) << "the request was answered, not kept";
}

TEST_F(DriverTest, CloseRequestedDuringARunClosesWhenTheRowHasStopped)
{
    CListItem& row = addRow(copy("zip/zip64-many.zip"), kItemZip);
    row.testOnly = true;
    // Process() is called directly so that the close request falls between the start and the
    // draining of the messages. The row is still busy then, so the close waits for it and the row
    // ends as stopped.
    driver.Process();
    driver.CloseWhenStopped();
    EXPECT_EQ(host.closed, 0);
    host.runUntilListDone(driver);
    EXPECT_EQ(host.closed, 1);
    EXPECT_EQ(row.state, StateStopped);
}

TEST_F(DriverTest, ErrorEntriesEqualInMessageDetailAndKindAreKeptOnce)
{
    // No run is started, so the row needs no archive on disk.
    CListItem& row = addRow("x.zip", kItemZip);
    driver.AddError(row, {"a.rar", "CRC failed", "", 0});
    // The file name is no part of the comparison: b.rar repeats the entry of a.rar and is dropped,
    // while the detail "disk" makes the third one new, which leaves two.
    driver.AddError(row, {"b.rar", "CRC failed", "", 0});
    driver.AddError(row, {"b.rar", "CRC failed", "disk", 0});
    EXPECT_EQ(row.errorReport.size(), 2u);
}

}
}
