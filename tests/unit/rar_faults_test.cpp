// Faults of the system while a RAR set is extracted with cleanup on: a full
// disk, a file-size limit, a read-only destination, a volume removed in the
// middle of the set. Each fails the row with a clear entry, deletes nothing
// and leaves no partial file.
#include "driver_fixture.h"
#include "quick_extract_test_host.h"

#include "core/rar/rar_codes.h"
#include "core/rar/rar_job.h"
#include "core/rows/rar_sets.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#ifndef _WIN32
#include "support/file_size_limit.h"
#include "support/scoped_tmpfs.h"
#endif

namespace quillon::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

#ifndef _WIN32
struct RarFaults : testing::Test, DriverFixture {
    TempDir temp;
    std::vector<std::string> volumes;

    // The three-volume set and its .nfo, as a row of its first volume with cleanup.
    CListItem& SetRow(const fs::path& extractTo)
    {
        fs::create_directories(temp.path() / "rel");
        volumes = CopySet(temp.path() / "rel", "rar5/newnaming", "movie");
        list.CreateRow({"movie.part1.rar", volumes.front(), kItemRar, -1});
        CListItem& row = *list.rowAt(0);
        row.cleanup = true;
        row.sameFolder = false;
        list.SetExtractTo(0, Utf8Path(extractTo));
        return row;
    }

    void Run()
    {
        driver.Process();
        host.runUntilListDone(driver);
    }

    void ExpectFailedAndKept(const CListItem& row, const std::string& entryPart)
    {
        EXPECT_EQ(row.state, StateFailed) << row.statusText;
        ASSERT_FALSE(row.errorReport.empty());
        EXPECT_THAT(row.errorReport.front().message, HasSubstr(entryPart));
        for (const std::string& volume : volumes)
            EXPECT_TRUE(Exists(volume)) << volume;
    }
};

// The set does not fit: refused before anything is written.
TEST_F(RarFaults, FullDiskFailsTheRowBeforeWriting)
{
    const fs::path disk = temp.path() / "disk";
    ScopedTmpfs tmpfs(disk, "size=128k");
    if (!tmpfs.mounted())
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    CListItem& row = SetRow(disk);

    Run();

    ExpectFailedAndKept(row, "Not enough free space in " + Utf8Path(disk) + ": needs 292 KB, has 128 KB");
    EXPECT_THAT(FilesBelow(disk), IsEmpty());
}

// 2,000 small files declare about 300 KB, but each takes a page of its own
// on this disk: the check lets them through and the write that finds the
// disk full says so in the system's words.
TEST_F(RarFaults, DiskFilledBeyondTheDeclaredSizesFailsWithTheSystemsText)
{
    const fs::path disk = temp.path() / "disk";
    ScopedTmpfs tmpfs(disk, "size=1m");
    if (!tmpfs.mounted())
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    fs::create_directories(temp.path() / "rel");
    volumes = CopyFixtures(temp.path() / "rel", {{"rar5/many-files.rar", "many.rar"}});
    list.CreateRow({"many.rar", volumes.front(), kItemRar, -1});
    CListItem& row = *list.rowAt(0);
    row.cleanup = true;
    row.sameFolder = false;
    list.SetExtractTo(0, Utf8Path(disk));

    Run();

    ExpectFailedAndKept(row, "Write error in the file ");
    ASSERT_EQ(row.errorReport.size(), 1u);
    EXPECT_THAT(row.errorReport[0].message, testing::EndsWith(": No space left on device"));
}

TEST_F(RarFaults, FileSizeLimitFailsTheRowAndLeavesNoPartialFile)
{
    fs::create_directories(temp.path() / "out");
    CListItem& row = SetRow(temp.path() / "out");
    {
        FileSizeLimit limit(100 * 1024);
        Run();
    }
    ExpectFailedAndKept(row, "Write error in the file " + Utf8Path(temp.path() / "out" / "movie.mkv") + ": File too large");
    EXPECT_THAT(FilesBelow(temp.path() / "out"), IsEmpty());
}

TEST_F(RarFaults, ReadOnlyDestinationFailsTheRow)
{
    const fs::path disk = temp.path() / "disk";
    ScopedTmpfs tmpfs(disk, "size=1m");
    if (!tmpfs.mounted())
        GTEST_SKIP() << "mounting a read-only tmpfs needs root (root ignores folder permissions)";
    tmpfs.remountReadOnly();
    CListItem& row = SetRow(disk);

    Run();

    ExpectFailedAndKept(row, "Cannot create " + Utf8Path(disk / "movie.mkv"));
    EXPECT_THAT(FilesBelow(disk), IsEmpty());
}

TEST_F(RarFaults, QuickExtractionOnAReadOnlyDiskDeletesNothing)
{
    const fs::path disk = temp.path() / "disk";
    ScopedTmpfs tmpfs(disk, "size=1m");
    if (!tmpfs.mounted())
        GTEST_SKIP() << "mounting a read-only tmpfs needs root (root ignores folder permissions)";
    volumes = CopySet(disk, "rar5/newnaming", "movie");
    tmpfs.remountReadOnly();
    QuickExtractTestHost window(kQuickExtractHereWithCleanup, volumes.front());

    EXPECT_EQ(window.RunToTheEnd(), QuickExtractClose::Ok);

    ASSERT_FALSE(window.errors().empty());
    EXPECT_THAT(window.errors().front().message, StartsWith("Cannot create " + Utf8Path(disk / "movie.mkv")));
    for (const std::string& volume : volumes)
        EXPECT_TRUE(Exists(volume)) << volume;
    EXPECT_FALSE(fs::exists(disk / "movie.mkv"));
}
#endif

// Removes the last volume once the extraction has opened the first one.
class VolumeRemover : public RecordingCallback {
public:
    explicit VolumeRemover(std::string victim) : victim_(std::move(victim)) {}
    void OnEvent(int code, std::string text1, std::uint32_t low, std::uint32_t high, std::string text2,
        std::uint32_t spare, std::string text3) override
    {
        if (code == kEventArchive && Count(kEventArchive) == 0)
            fs::remove(FromUtf8(victim_));
        RecordingCallback::OnEvent(code, std::move(text1), low, high, std::move(text2), spare, std::move(text3));
    }

private:
    std::string victim_;
};

TEST(RarFaultsDuringExtraction, VolumeRemovedMidSetFailsAndLeavesNoPartialFile)
{
    TempDir temp;
    fs::create_directories(temp.path() / "rel");
    fs::create_directories(temp.path() / "out");
    const std::vector<std::string> volumes = CopySet(temp.path() / "rel", "rar5/newnaming", "movie");
    VolumeRemover callback(volumes.back());
    RarJob job(false);
    job.SetCallback(callback);

    EXPECT_EQ(job.Extract(volumes.front(), Utf8Path(temp.path() / "out"), ""), kRarOpenError);

    EXPECT_THAT(callback.Texts(kEventError), testing::ElementsAre("Cannot find volume " + volumes.back()));
    EXPECT_THAT(FilesBelow(temp.path() / "out"), IsEmpty());
    EXPECT_TRUE(Exists(volumes[0]));
    EXPECT_TRUE(Exists(volumes[1]));
}

}
}
