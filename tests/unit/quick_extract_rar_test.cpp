// The quick-extract window's RAR worker and its cleanup with real volume
// sets copied next to a temporary target: which volumes are extracted from,
// which are deleted, and that nothing is deleted after any failure.
#include "quick_extract_test_host.h"

#include "core/rows/path_names.h"
#include "platform/file_access.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace quillon::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::StartsWith;

TEST(QuickRarWorker, ExtractToFromTheThirdVolumeStartsWithTheFirst)
{
    TempDir temp;
    const std::vector<std::string> volumes = CopySet(temp.path(), "rar5/newnaming", "Movie.2010");
    QuickExtractTestHost window(kQuickExtractTo, volumes[2]);

    EXPECT_EQ(window.RunToTheEnd(), QuickExtractClose::Ok);

    EXPECT_EQ(window.targetFolder(), Utf8Path(temp.path() / "Movie.2010"));
    EXPECT_EQ(window.archivePath(), volumes[0]);
    EXPECT_THAT(window.archiveLabels, ElementsAreArray(volumes));
    EXPECT_THAT(window.deleteList(), ElementsAreArray(volumes));
    EXPECT_THAT(window.fileLabels, ElementsAre("movie.mkv"));
    EXPECT_EQ(window.progress().archiveTotal, 300004u);
    EXPECT_EQ(window.progress().archiveDone, 300004u);
    EXPECT_EQ(window.progress().fileSize, 300004u);
    EXPECT_THAT(window.errors(), IsEmpty());
    EXPECT_THAT(FilesBelow(temp.path() / "Movie.2010"), ElementsAre("movie.mkv"));
    for (const std::string& volume : volumes)
        EXPECT_TRUE(Exists(volume)) << volume;
}

#ifndef _WIN32
// The freedesktop trash of the test's own data folder.
class ScopedDataHome {
public:
    explicit ScopedDataHome(const std::string& folder)
    {
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            old_ = old;
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~ScopedDataHome()
    {
        if (old_)
            ::setenv("XDG_DATA_HOME", old_->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

private:
    std::optional<std::string> old_;
};
#endif

class QuickRarCleanup : public testing::TestWithParam<bool> {};

TEST_P(QuickRarCleanup, RemovesTheVolumesAndKeepsTheFiles)
{
    const bool toRecycleBin = GetParam();
    TempDir temp;
    std::filesystem::create_directory(temp.path() / "dl");
#ifndef _WIN32
    ScopedDataHome dataHome(Utf8Path(temp.path() / "data"));
    std::filesystem::create_directories(temp.path() / "data" / "Trash" / "files");
#endif
    const std::vector<std::string> volumes = CopySet(temp.path() / "dl", "rar5/newnaming", "Movie");
    QuickExtractTestHost window(kQuickExtractHereWithCleanup, volumes[1], toRecycleBin);

    EXPECT_EQ(window.RunToTheEnd(), QuickExtractClose::Ok);

    EXPECT_THAT(window.errors(), IsEmpty());
    EXPECT_THAT(window.cleanupFailures(), IsEmpty());
    EXPECT_THAT(FilesBelow(temp.path() / "dl"), ElementsAre("movie.mkv"));
#ifndef _WIN32
    const std::vector<std::string> trashed{"Movie.part1.rar", "Movie.part2.rar", "Movie.part3.rar"};
    EXPECT_THAT(FilesBelow(temp.path() / "data" / "Trash" / "files"),
        toRecycleBin ? ElementsAreArray(trashed) : ElementsAreArray(std::vector<std::string>{}));
#endif
}

// Wine's recycle bin is the trash of the user running the tests; the
// deletion into it is tested with the shell's own operation.
#ifdef _WIN32
INSTANTIATE_TEST_SUITE_P(Deletion, QuickRarCleanup, testing::Values(false),
#else
INSTANTIATE_TEST_SUITE_P(Deletion, QuickRarCleanup, testing::Bool(),
#endif
    [](const auto& info) { return std::string(info.param ? "IntoTheRecycleBin" : "ForGood"); });

struct FailureCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> volumes;  // fixture, name of the copy
    std::uint64_t cancelAfterBytes;
    QuickExtractClose close;
    std::vector<std::string> messages;  // prefixes
};

class QuickRarFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(QuickRarFailure, LeavesEveryVolumeInPlace)
{
    const FailureCase& c = GetParam();
    TempDir temp;
    const std::vector<std::string> volumes = CopyFixtures(temp.path(), c.volumes);
    QuickExtractTestHost window(kQuickExtractHereWithCleanup, volumes.back());
    window.cancelAfterBytes = c.cancelAfterBytes;

    EXPECT_EQ(window.RunToTheEnd(), c.close);

    const std::vector<std::string> messages = window.Messages();
    ASSERT_EQ(messages.size(), c.messages.size()) << testing::PrintToString(messages);
    for (size_t i = 0; i < messages.size(); ++i)
        EXPECT_THAT(messages[i], StartsWith(c.messages[i]));
    for (const std::string& volume : volumes)
        EXPECT_TRUE(Exists(volume)) << volume;
    EXPECT_THAT(window.cleanupFailures(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Archives, QuickRarFailure, testing::Values(
    FailureCase{"CrcErrorInTheMiddleVolume",
        {{"rar5/damaged-set/set.part1.rar", "set.part1.rar"}, {"rar5/damaged-set/set.part2.rar", "set.part2.rar"},
         {"rar5/damaged-set/set.part3.rar", "set.part3.rar"}},
        0, QuickExtractClose::Ok, {"movie.mkv            - CRC failed"}},
    FailureCase{"MissingVolume",
        {{"rar5/missing-middle/set.part1.rar", "set.part1.rar"}, {"rar5/missing-middle/set.part3.rar", "set.part3.rar"}},
        0, QuickExtractClose::Ok, {"Cannot find volume "}},
    FailureCase{"RefusedPassword", {{"rar5/encrypted-data.rar", "secret.rar"}}, 0, QuickExtractClose::Cancel, {}},
    FailureCase{"Cancel", {{"rar5/large.rar", "large.rar"}}, 2 * 1024 * 1024, QuickExtractClose::Cancel, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuickRarWorker, CancelLeavesNoUnfinishedFile)
{
    TempDir temp;
    const std::string archive = CopyFixtures(temp.path(), {{"rar5/large.rar", "large.rar"}})[0];
    QuickExtractTestHost window(kQuickExtractTo, archive);
    window.cancelAfterBytes = 2 * 1024 * 1024;

    EXPECT_EQ(window.RunToTheEnd(), QuickExtractClose::Cancel);

    EXPECT_THAT(FilesBelow(temp.path() / "large"), IsEmpty());
}

TEST(QuickRarWorker, StoredPasswordsAreTriedUntilOneOpensTheArchive)
{
    TempDir temp;
    const std::string archive = CopyFixtures(temp.path(), {{"rar5/encrypted-headers.rar", "secret.rar"}})[0];
    QuickExtractTestHost window(kQuickExtractHereWithCleanup, archive);
    window.storedPasswords = {"wrong", "also wrong"};
    window.promptAnswer = kFixturePassword;

    EXPECT_EQ(window.RunToTheEnd(), QuickExtractClose::Ok);

    EXPECT_EQ(window.runs, 4);
    EXPECT_THAT(window.errors(), IsEmpty());
    EXPECT_THAT(window.deleteList(), ElementsAre(archive));
    EXPECT_THAT(FilesBelow(temp.path()), ElementsAre("docs/readme.txt", "movie.mkv"));
}

TEST(QuickRarWorker, NoArchiveClosesWithCancel)
{
    QuickExtractTestHost window(kQuickExtractHere, "");

    EXPECT_EQ(window.RunToTheEnd(), QuickExtractClose::Cancel);

    EXPECT_THAT(window.errors(), IsEmpty());
    EXPECT_THAT(window.archiveLabels, IsEmpty());
}

TEST(QuickRarWorker, CorruptFirstHeaderExtractsNothing)
{
    TempDir temp;
    const std::string archive = CopyFixtures(temp.path(), {{"rar5/damaged-header.rar", "broken.rar"}})[0];
    QuickExtractTestHost window(kQuickExtractTo, archive);

    EXPECT_EQ(window.RunToTheEnd(), QuickExtractClose::Ok);

    EXPECT_THAT(window.errors(), ElementsAre(ReportInfo{archive, archive + ": the file header is corrupt", {}, 0}));
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "broken"));
    EXPECT_THAT(window.fileLabels, IsEmpty());
}

TEST(QuickRarWorker, ArchiveFolderGoneIsReportedOnce)
{
    TempDir temp;
    const std::string archive = Utf8Path(temp.path() / "gone" / "Movie.part1.rar");
    QuickExtractTestHost window(kQuickExtractTo, archive);

    EXPECT_EQ(window.RunToTheEnd(), QuickExtractClose::Ok);

    ASSERT_EQ(window.errors().size(), 1u);
    EXPECT_EQ(window.errors()[0].message, "Unable to create folder '" + Utf8Path(temp.path() / "gone" / "Movie") + "'");
    EXPECT_NE(window.errors()[0].detail, "");
}

TEST(QuickRarWorker, EntriesLeavingTheTargetAreRefusedAndTheArchiveKept)
{
    TempDir temp;
    std::filesystem::create_directory(temp.path() / "dl");
    const std::string archive = CopyFixtures(temp.path() / "dl", {{"rar5/adversarial.rar", "hostile.rar"}})[0];
    QuickExtractTestHost window(kQuickExtractHereWithCleanup, archive);

    EXPECT_EQ(window.RunToTheEnd(), QuickExtractClose::Ok);

    EXPECT_THAT(window.Messages(), testing::Contains(StartsWith("ERROR: Invalid file name ")));
    EXPECT_THAT(FilesBelow(temp.path()), testing::Each(StartsWith("dl/")));
    EXPECT_TRUE(std::filesystem::exists(temp.path() / "dl" / "good.txt"));
    EXPECT_TRUE(Exists(archive));
}

TEST(QuickExtractCleanup, FileThatCannotBeOpenedStaysWithTheSystemsReason)
{
    TempDir temp;
    const std::vector<std::string> volumes = CopySet(temp.path(), "rar5/newnaming", "set");
    const std::string gone = Utf8Path(temp.path() / "gone.rar");
    QuickExtractTestHost window(kQuickExtractHereWithCleanup, volumes[0]);
    window.addToDeleteList(gone);
    window.addToDeleteList(volumes[0]);

    QuickExtractCleanup(window);

    EXPECT_THAT(window.cleanupFailures(), ElementsAre(ReportInfo{gone,
        gone + ": " + platform::ProbeOpenForReading(gone, platform::Sharing::Exclusive).errorText, {}, 2}));
    EXPECT_FALSE(Exists(volumes[0]));
    EXPECT_TRUE(Exists(volumes[1]));
}

}
}
