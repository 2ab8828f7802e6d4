// The main window's RAR thread and pre-scan, and the quick-extract window's
// RAR callback, driven by real archives: what reaches the driver and the window.
#include "core/rar/rar_worker.h"

#include "archive_test_support.h"
#include "core/rows/path_names.h"
#include "core/rar/rar_codes.h"
#include "core/rar/rar_job.h"
#include "core/rar/unrar_callback_mini_mode.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillon::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

// In test mode extractTo stays empty although a destination is still passed, so a test can check
// that nothing was written below that folder.
ArchiveWorkItem Item(const std::string& fixture, const TempDir& destination, bool testMode = false,
    const char* password = "")
{
    ArchiveWorkItem item;
    item.path = Fixture(fixture);
    item.testMode = testMode;
    item.extractTo = testMode ? std::string() : Utf8Path(destination.path());
    item.password = password;
    return item;
}

// Volume(2) gives the fixture path ending in "set.part2.rar". Tests use it both as input and to
// spell out the paths they expect back.
std::string Volume(int number)
{
    return Fixture("rar5/newnaming/set.part" + std::to_string(number) + ".rar");
}

TEST(RarWorker, ExtractedSetReachesTheDriver)
{
    TempDir destination;
    RecordingHost host;
    const std::string movie = Utf8Path(destination.path() / "movie.mkv");

    WorkerResult result = RunRarWorker(Item("rar5/newnaming/set.part1.rar", destination), host);

    EXPECT_EQ(result.end, WorkerEnd::ItemDone);
    EXPECT_TRUE(result.handled);
    // One line for each volume, in the order in which the set is opened, although the work item
    // names just the first.
    EXPECT_THAT(host.InfoTexts(kInfoArchive), ElementsAre("Extracting from: " + Volume(1),
        "Extracting from: " + Volume(2), "Extracting from: " + Volume(3)));
    // The single file spans all three volumes. It is announced as a file once, and each of the two
    // later volumes adds a continuation line in place of a second file line.
    EXPECT_THAT(host.InfoTexts(kInfoFile), ElementsAre("movie.mkv"));
    EXPECT_THAT(host.InfoTexts(kInfoContinuation), ElementsAre("movie.mkv", "movie.mkv"));
    // Has to be an ASSERT: calling back() on an empty vector below would be undefined behaviour.
    ASSERT_FALSE(host.infoLines.empty());
    EXPECT_EQ(host.infoLines.back().kind, kInfoAllOk);
    EXPECT_EQ(host.infoLines.back().text, "Completed OK");
    EXPECT_EQ(host.infoLines.back().kind, kInfoAllOk);
    EXPECT_THAT(host.cleanupList, ElementsAre(Volume(1), Volume(2), Volume(3)));
    EXPECT_THAT(host.extractedFiles, ElementsAre(movie));
    // The two outputs differ in form: firstOutput is the full path below the destination, while
    // lastOutput is the bare entry name. The passwordFile value has moved on to the last volume of
    // the set by the end.
    EXPECT_EQ(host.driverOutputs.firstOutput, movie);
    EXPECT_EQ(host.driverOutputs.lastOutput, "movie.mkv");
    EXPECT_EQ(host.driverOutputs.passwordFile, Volume(3));
    EXPECT_EQ(host.doneBytes, 300004u);
    EXPECT_THAT(host.errors, IsEmpty());
}

TEST(RarWorker, FoldersOfTheArchiveGetTheirLine)
{
    TempDir destination;
    RecordingHost host;

    RunRarWorker(Item("rar5/single.rar", destination), host);

    // A folder gets an info line with its full destination path, but it does not appear among the
    // extracted files checked next.
    EXPECT_THAT(host.InfoTexts(kInfoFolder), ElementsAre(Utf8Path(destination.path() / "docs")));
    EXPECT_THAT(host.extractedFiles, ElementsAre(Utf8Path(destination.path() / "movie.mkv"),
        Utf8Path(destination.path() / "docs" / "readme.txt")));
}

TEST(RarWorker, TestingOffersNoFileToTheRow)
{
    TempDir destination;
    RecordingHost host;

    WorkerResult result = RunRarWorker(Item("rar5/single.rar", destination, true), host);

    EXPECT_TRUE(result.handled);
    EXPECT_THAT(host.InfoTexts(kInfoArchive), ElementsAre("Testing archive: " + Fixture("rar5/single.rar")));
    // Nothing is unpacked to a destination here, so entries are shown by their path inside the
    // archive, joined with the platform's separator.
    EXPECT_THAT(host.InfoTexts(kInfoFile), ElementsAre("movie.mkv", std::string("docs") + kPathSeparator + "readme.txt"));
    EXPECT_THAT(host.extractedFiles, IsEmpty());
    EXPECT_EQ(host.driverOutputs.firstOutput, "");
    EXPECT_THAT(FilesBelow(destination.path()), IsEmpty());
}

TEST(RarWorker, DamagedItemIsPassedOver)
{
    TempDir destination;
    RecordingHost host;
    ArchiveWorkItem item = Item("rar5/damaged-header.rar", destination);
    // Set by hand here; in the pre-scan, BrokenHeaderMarksTheItemDamaged shows the host being told
    // of the same fixture. The mark alone must keep the worker from posting even the "Extracting
    // from" line.
    item.damaged = true;

    WorkerResult result = RunRarWorker(item, host);

    // A skipped item still ends as ItemDone, and handled is what tells it apart from one that was
    // really extracted.
    EXPECT_EQ(result.end, WorkerEnd::ItemDone);
    EXPECT_FALSE(result.handled);
    EXPECT_THAT(host.infoLines, IsEmpty());
    EXPECT_THAT(FilesBelow(destination.path()), IsEmpty());
}

TEST(RarWorker, AbortInTheMiddleStopsTheRow)
{
    TempDir destination;
    RecordingHost host;
    // 2 MiB, or 2097152 bytes. The fixture has to unpack to more than this, or the abort would not
    // fall in the middle of the file.
    host.abortAfterBytes = 2 * 1024 * 1024;

    WorkerResult result = RunRarWorker(Item("rar5/large.rar", destination), host);

    EXPECT_EQ(result.end, WorkerEnd::RowStopped);
    EXPECT_FALSE(result.handled);
    EXPECT_THAT(host.errors, IsEmpty());
    // The abort comes after data has been unpacked, so this also checks that no partly written
    // file stays behind.
    EXPECT_THAT(FilesBelow(destination.path()), IsEmpty());
}

struct EndCase {
    const char* name;
    const char* fixture;
    const char* password;
    WorkerEnd end;
    // The number of messages must match exactly, so an empty list means that the run may post none
    // at all.
    std::vector<std::string> messages;  // compared as prefixes
};

class RarWorkerEnd : public testing::TestWithParam<EndCase> {};

TEST_P(RarWorkerEnd, PostsTheRightMessageWithOneEntryAtMost)
{
    TempDir destination;
    RecordingHost host;
    const EndCase& c = GetParam();

    // The destination is new for each case, so a file left by one archive cannot affect the next.
    WorkerResult result = RunRarWorker(Item(c.fixture, destination, false, c.password), host);

    EXPECT_EQ(result.end, c.end);
    EXPECT_FALSE(result.handled);
    std::vector<std::string> messages = host.Messages();
    // Stops the test on a mismatch, because the loop indexes c.messages with positions taken from
    // the other list and could run past its end.
    ASSERT_EQ(messages.size(), c.messages.size()) << testing::PrintToString(messages);
    for (size_t i = 0; i < messages.size(); ++i)
        EXPECT_THAT(messages[i], StartsWith(c.messages[i]));
}

// The two password cases end with NeedPassword and no message, while the others end as ItemDone
// with exactly one. For the missing volume the prefix stops before the name of the file that was
// looked for. The spaces in the CRC text are part of the comparison.
INSTANTIATE_TEST_SUITE_P(Archives, RarWorkerEnd, testing::Values(
    EndCase{"NoPassword", "rar5/encrypted-data.rar", "", WorkerEnd::NeedPassword, {}},
    EndCase{"WrongPassword", "rar4/encrypted-headers.rar", "wrong", WorkerEnd::NeedPassword, {}},
    EndCase{"DamagedData", "rar5/damaged-data.rar", "", WorkerEnd::ItemDone, {"movie.mkv            - CRC failed"}},
    EndCase{"MissingVolumeHasNoUnhandledEntry", "rar5/missing-middle/set.part1.rar", "", WorkerEnd::ItemDone,
            {"Cannot find volume "}},
    EndCase{"NotRarIsAWarning", "release/Movie.2010.720p-GRP/movie.2010.720p-grp.nfo", "", WorkerEnd::ItemDone,
            {Fixture("release/Movie.2010.720p-GRP/movie.2010.720p-grp.nfo") + " is not RAR archive"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RarWorker, ErrorEntriesNameTheArchiveTheyCameFrom)
{
    TempDir destination;
    RecordingHost host;

    RunRarWorker(Item("rar5/missing-middle/set.part1.rar", destination), host);

    ASSERT_EQ(host.errors.size(), 1u);
    // The entry is filed under the archive the run was started with, not under the volume that
    // could not be found.
    EXPECT_EQ(host.errors[0].file, Fixture("rar5/missing-middle/set.part1.rar"));
    EXPECT_EQ(host.errors[0].detail, "");
    EXPECT_EQ(host.errors[0].kind, 0);
}

TEST(RarPreScan, BrokenHeaderMarksTheItemDamaged)
{
    RecordingHost host;
    const std::string archive = Fixture("rar5/damaged-header.rar");

    // The 4 is an arbitrary item index; it must come back unchanged in host.damaged.
    ArchiveMeasurement measured = MeasureRarWorkItem(archive, 4, host);

    EXPECT_THAT(host.damaged, ElementsAre(4));
    // Compares the whole record, so an added detail text or another kind would fail the test as
    // well.
    EXPECT_THAT(host.errors, ElementsAre(ReportInfo{archive, archive + ": the file header is corrupt", {}, 0}));
    // The sizes are still counted for a damaged archive: 204804 + 1257 = 206061 bytes in two
    // files.
    EXPECT_EQ(measured.totalBytes, 204804u + 1257u);
    EXPECT_EQ(measured.fileCount, 2u);
}

TEST(RarPreScan, OtherListingErrorsAreIgnored)
{
    RecordingHost host;

    // Extracting this same set posts "Cannot find volume", as the RarWorkerEnd cases show;
    // measuring it must stay silent and leave the item unmarked.
    MeasureRarWorkItem(Fixture("rar5/missing-middle/set.part1.rar"), 0, host);

    EXPECT_THAT(host.errors, IsEmpty());
    EXPECT_THAT(host.damaged, IsEmpty());
}

TEST(RarPreScan, CountsASetOnceAndAnnouncesNothing)
{
    RecordingHost host;

    ArchiveMeasurement measured = MeasureRarWorkItem(Volume(1), 0, host);

    // The same 300004 bytes that ExtractedSetReachesTheDriver counts as done. Adding the file's
    // size again for each of the three volumes would make the total too large.
    EXPECT_EQ(measured.totalBytes, 300004u);
    EXPECT_EQ(measured.fileCount, 1u);
    EXPECT_THAT(host.infoLines, IsEmpty());
    EXPECT_THAT(host.cleanupList, IsEmpty());
}

TEST(QuickExtractRarCallback, MeasureThenExtractFillsTheWindow)
{
    TempDir destination;
    RecordingQuickHost window;
    RarJob job(true);
    CUnrarCallbackMiniMode callback(window);
    job.SetCallback(callback);

    // The callback starts out in header check mode, so measuring comes first and the mode is
    // switched off before the real extraction.
    job.MeasureArchive(Volume(1));
    EXPECT_EQ(window.counters.archiveTotal, 300004u);
    callback.SetHeaderCheckMode(false);
    EXPECT_EQ(job.Extract(Volume(1), Utf8Path(destination.path()), ""), kRarSuccess);

    // Both passes go through the same volumes, yet each volume is listed once, so the measuring
    // pass must add nothing to these lists or to the labels.
    EXPECT_THAT(window.deleteList, ElementsAre(Volume(1), Volume(2), Volume(3)));
    EXPECT_THAT(window.archiveLabels, ElementsAre(Volume(1), Volume(2), Volume(3)));
    EXPECT_THAT(window.fileLabels, ElementsAre("movie.mkv"));
    // With one file in the set, the file size, the file progress and the archive progress all end
    // at the measured total.
    EXPECT_EQ(window.counters.fileSize, 300004u);
    EXPECT_EQ(window.counters.fileDone, 300004u);
    EXPECT_EQ(window.counters.archiveDone, 300004u);
    EXPECT_THAT(window.errors, IsEmpty());
}

TEST(QuickExtractRarCallback, HeaderCheckKeepsOnlyCorruptHeaders)
{
    TempDir destination;
    RecordingQuickHost window;
    RarJob job(true);
    CUnrarCallbackMiniMode callback(window);
    job.SetCallback(callback);

    // Still in header check mode, so the CRC error of this archive is dropped. The same call after
    // the mode change below does report it.
    job.Extract(Fixture("rar5/damaged-data.rar"), Utf8Path(destination.path()), "");
    EXPECT_THAT(window.errors, IsEmpty());
    job.MeasureArchive(Fixture("rar5/damaged-header.rar"));
    ASSERT_EQ(window.errors.size(), 1u);
    EXPECT_EQ(window.errors[0].message, Fixture("rar5/damaged-header.rar") + ": the file header is corrupt");

    callback.SetHeaderCheckMode(false);
    job.Extract(Fixture("rar5/damaged-data.rar"), Utf8Path(destination.path()), "");
    // Errors pile up over the calls: index 0 is still the corrupt header, and index 1 is the CRC
    // failure that was ignored before.
    ASSERT_EQ(window.errors.size(), 2u);
    EXPECT_EQ(window.errors[1].message, "movie.mkv            - CRC failed");
}

TEST(QuickExtractRarCallback, CancelStopsTheLibrary)
{
    TempDir destination;
    RecordingQuickHost window;
    // Set before the job starts, so the callback finds the cancel request the first time it looks.
    // Extract must then return the user break code and leave no file behind.
    window.cancel = true;
    RarJob job(true);
    CUnrarCallbackMiniMode callback(window);
    job.SetCallback(callback);

    EXPECT_EQ(job.Extract(Fixture("rar5/large.rar"), Utf8Path(destination.path()), ""), kRarUserBreak);
    EXPECT_THAT(FilesBelow(destination.path()), IsEmpty());
}

}
}
