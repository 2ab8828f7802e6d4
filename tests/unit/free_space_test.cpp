// The free-space check made before each archive is extracted: its texts as a
// table, the system's answer, and (natively, where a small file system can be
// mounted) an archive that does not fit refused before anything is written,
// in the main window's run and in quick extraction, ZIP and RAR alike.
#include "archive_test_support.h"
#include "core/byte_size_text.h"
#include "core/free_space_check.h"
#include "core/rows/path_names.h"
#include "platform/free_space.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>

#ifndef _WIN32
#include "driver_fixture.h"
#include "quick_extract_test_host.h"
#include "support/file_size_limit.h"
#include "support/scoped_tmpfs.h"

#include <gmock/gmock.h>
#endif

namespace quillon::test {
namespace {

namespace fs = std::filesystem;
// Follows the free-space check from its wording up to whole extraction runs. The first tests cover
// the size texts, the refusal message, the system's figure and the check that joins them. Outside
// Windows, real archives are then extracted onto a tiny mounted file system, once through the job
// list's driver and once through quick extraction. Those runs need the right to mount and are
// skipped without it.
constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

struct SizeCase {
    std::uint64_t bytes;
    const char* text;
};

// Figures are cut, not rounded: 10239 / 1024 is 9.999 and shows as 9.99 KB. A unit is left once
// its number would need four figures, so 1024000 bytes, exactly 1000 KB, become 0.97 MB. TB is the
// last unit and may grow longer.
TEST(ByteSizeText, ShowsThreeFiguresOfTheLargestFittingUnitCutOff)
{
    const SizeCase cases[] = {
        {0, "0 bytes"},
        {1023, "1023 bytes"},
        {1024, "1.00 KB"},
        {1536, "1.50 KB"},
        {10239, "9.99 KB"},
        {300000, "292 KB"},
        {1023999, "999 KB"},
        {1024000, "0.97 MB"},
        {104857600, "100 MB"},
        {1200000000, "1.11 GB"},
        {5ull << 40, "5.00 TB"},
        {kMax, "16777215 TB"},
    };
    for (const SizeCase& c : cases)
        EXPECT_EQ(ByteSizeText(c.bytes), c.text) << c.bytes;
}

TEST(ByteSizeText, ExactGroupsTheDigitsByThousands)
{
    const SizeCase cases[] = {
        {0, "0 bytes"},
        {999, "999 bytes"},
        {1000, "1,000 bytes"},
        {104857600, "104,857,600 bytes"},
        {kMax, "18,446,744,073,709,551,615 bytes"},
    };
    for (const SizeCase& c : cases)
        EXPECT_EQ(ExactByteSizeText(c.bytes), c.text) << c.bytes;
}

// 300 MB is 314572800 / 1048576. In the second case both sizes would read 100 MB, which would make
// the refusal look senseless.
TEST(NotEnoughSpaceText, NamesTheFolderAndBothSizes)
{
    EXPECT_EQ(NotEnoughSpaceText("D:\\Out", 314572800, 104857600),
        "Not enough free space in D:\\Out: needs 300 MB, has 100 MB");
    // Sizes that look the same when cut to three figures are given to the byte.
    EXPECT_EQ(NotEnoughSpaceText("/out", 104857700, 104857600),
        "Not enough free space in /out: needs 104,857,700 bytes, has 104,857,600 bytes");
}

TEST(FreeSpace, AgreesWithTheStandardLibrarysAnswer)
{
    TempDir temp;
    const std::optional<std::uint64_t> free = platform::FreeSpaceOf(Utf8Path(temp.path()));
    const fs::space_info space = fs::space(temp.path());
    ASSERT_TRUE(free);
    // Other programs write meanwhile.
    const std::uint64_t difference = *free > space.available ? *free - space.available : space.available - *free;
    // Subtracting the smaller from the larger keeps the unsigned difference from wrapping. Up to
    // 64 MB of change between the two queries is tolerated.
    EXPECT_LT(difference, 64u << 20) << *free << " against " << space.available;
}

TEST(FreeSpace, UnknownForAMissingFolder)
{
    TempDir temp;
    EXPECT_FALSE(platform::FreeSpaceOf(Utf8Path(temp.path() / "missing")));
}

// An empty result means go ahead, and a report means refuse. The largest 64-bit size cannot fit on
// any disk, so the refusal does not depend on the machine.
TEST(CheckFreeSpace, RefusesOnlyWhatDoesNotFit)
{
    TempDir temp;
    const std::string folder = Utf8Path(temp.path());
    EXPECT_FALSE(CheckFreeSpace("a.rar", folder, 0));
    EXPECT_FALSE(CheckFreeSpace("a.rar", folder, 1 << 20));

    const std::optional<ReportInfo> refusal = CheckFreeSpace("a.rar", folder, kMax);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->file, "a.rar");
    // rfind with position 0 can only match at the start, so this is a prefix test. The free size
    // at the end varies and is left out.
    EXPECT_EQ(refusal->message.rfind("Not enough free space in " + folder + ": needs 16777215 TB, has ", 0), 0u)
        << refusal->message;
    EXPECT_EQ(refusal->detail, "");
    EXPECT_EQ(refusal->kind, 0);

    // When the system cannot tell, the write decides.
    EXPECT_FALSE(CheckFreeSpace("a.rar", Utf8Path(temp.path() / "missing"), kMax));
}

#ifndef _WIN32
using testing::ElementsAre;
using testing::IsEmpty;

// A disk of 128 KB: the RAR set's movie.mkv (300,000 bytes) and the ZIP's
// large.bin (about 9 MB) do not fit.
struct FullDisk : testing::Test, DriverFixture {
    // The order of these members matters: each is built from the one before, and destruction runs
    // backwards, so the mount goes before the folder that holds it.
    TempDir temp;
    fs::path disk = temp.path() / "disk";
    ScopedTmpfs tmpfs{disk, "size=128k"};

    // A skip here keeps the test body from running at all. The archives go to rel, outside the
    // small disk, so they take none of its 128 KB.
    void SetUp() override
    {
        if (!tmpfs.mounted())
            GTEST_SKIP() << "mounting a small tmpfs needs root";
        fs::create_directories(temp.path() / "rel");
    }

    // Appends a row that extracts to the small disk and returns it for checking after the run.
    // Callers keep the reference while adding further rows, so the list must not move its rows.
    // Cleanup is switched on so that the archives would be at risk if a refused row were treated
    // as done.
    CListItem& Row(const std::string& archive, const char* itemType, bool testOnly)
    {
        list.CreateRow({NameOf(archive), archive, itemType, -1});
        CListItem& row = *list.rowAt(list.rowCount() - 1);
        row.cleanup = true;
        row.testOnly = testOnly;
        row.sameFolder = false;
        list.SetExtractTo(list.rowCount() - 1, Utf8Path(disk));
        return row;
    }

    // Process only starts the work; the host then runs it until the list is done. Row states are
    // to be read after that.
    void Run()
    {
        driver.Process();
        host.runUntilListDone(driver);
    }

    // The full 128 KB is expected as free, which holds only while nothing has been written to the
    // disk.
    std::string Refusal(const std::string& needs) const
    {
        return "Not enough free space in " + Utf8Path(disk) + ": needs " + needs + ", has 128 KB";
    }
};

TEST_F(FullDisk, RowFailsBeforeWritingAndKeepsTheArchives)
{
    const std::vector<std::string> volumes = CopySet(temp.path() / "rel", "rar5/newnaming", "movie");
    const std::string zip =
        CopyFixtures(temp.path() / "rel", {{"zip/large.zip", "files.zip"}}).front();
    CListItem& rarRow = Row(volumes.front(), kItemRar, false);
    CListItem& zipRow = Row(zip, kItemZip, false);

    Run();

    EXPECT_EQ(rarRow.state, StateFailed);
    ASSERT_EQ(rarRow.errorReport.size(), 1u);
    // 300,000 / 1024 is 292.97, cut to 292 KB.
    EXPECT_EQ(rarRow.errorReport[0], (ReportInfo{volumes.front(), Refusal("292 KB"), {}, 0}));
    EXPECT_EQ(zipRow.state, StateFailed);
    ASSERT_EQ(zipRow.errorReport.size(), 1u);
    EXPECT_EQ(zipRow.errorReport[0].message.rfind("Not enough free space in " + Utf8Path(disk) + ": needs ", 0), 0u)
        << zipRow.errorReport[0].message;
    EXPECT_THAT(FilesBelow(disk), IsEmpty());
    for (const std::string& file : volumes)
        EXPECT_TRUE(Exists(file)) << file;
    EXPECT_TRUE(Exists(zip));
}

// The same set that is refused above passes here with the same target disk, since testing writes
// no files.
TEST_F(FullDisk, TestOnlyRowNeedsNoSpace)
{
    const std::vector<std::string> volumes = CopySet(temp.path() / "rel", "rar5/newnaming", "movie");
    CListItem& row = Row(volumes.front(), kItemRar, true);

    Run();

    EXPECT_EQ(row.state, StateAllOk) << (row.errorReport.empty() ? "" : row.errorReport[0].message);
}

// Quick extraction writes next to the archive: a disk that holds the archive
// with 16 KB to spare, less than the archive unpacks to.
struct QuickCase {
    const char* keyword;
    // Each pair holds the fixture's path and the name its copy gets on the disk.
    std::vector<std::pair<std::string, std::string>> files;
    // The folder below the disk that the refusal must name; when empty, it is the disk itself.
    const char* target;
};

TEST(FullDiskQuickExtraction, RefusesBeforeWritingAndKeepsTheArchive)
{
    const QuickCase cases[] = {
        {kQuickExtractHereWithCleanup,
            {{"rar5/newnaming/set.part1.rar", "movie.part1.rar"}, {"rar5/newnaming/set.part2.rar", "movie.part2.rar"},
                {"rar5/newnaming/set.part3.rar", "movie.part3.rar"}},
            ""},
        {kQuickExtractTo, {{"zip/stored.zip", "files.zip"}}, "files"},
    };
    for (const QuickCase& c : cases) {
        SCOPED_TRACE(c.files.front().second);
        TempDir temp;
        std::uintmax_t archiveBytes = 0;
        for (const auto& file : c.files)
            archiveBytes += fs::file_size(fixturePath(file.first));
        const fs::path disk = temp.path() / "disk";
        // The division drops a partial page, and the fifth extra page makes up for it. One archive
        // of 10,000 bytes gives 2 + 5 = 7 pages, fills 3 and leaves 4, which is 16 KB.
        ScopedTmpfs tmpfs(disk, "size=" + std::to_string((archiveBytes / 4096 + 5) * 4096));
        if (!tmpfs.mounted())
            GTEST_SKIP() << "mounting a small tmpfs needs root";
        const std::vector<std::string> archives = CopyFixtures(disk, c.files);
        QuickExtractTestHost window(c.keyword, archives.front());

        // The window closes with Ok even though the archive was refused; the refusal shows only in
        // its messages.
        EXPECT_EQ(window.RunToTheEnd(), QuickExtractClose::Ok);

        ASSERT_EQ(window.Messages().size(), 1u) << testing::PrintToString(window.Messages());
        const std::string target = Utf8Path(*c.target ? disk / c.target : disk);
        EXPECT_EQ(window.Messages()[0].rfind("Not enough free space in " + target + ": needs ", 0), 0u)
            << window.Messages()[0];
        std::vector<std::string> left;
        for (const auto& file : c.files)
            left.push_back(file.second);
        // The comparison depends on order, so the expected names are sorted first. Equality shows
        // both that no archive was removed and that no extracted file was left.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(FilesBelow(disk), left);
    }
}
#endif

}
}
