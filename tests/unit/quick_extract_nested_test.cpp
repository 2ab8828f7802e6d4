// Quick extraction with nested archives on: what the archive wrote is
// extracted where it lies, level by level, and each nested archive deleted
// once it extracted well; a failing one keeps everything and stops cleanup.
#include "quick_extract_test_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillon::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Runs the quick-extract window on copies of fixture archives in a temporary folder, then compares
// the files left on disk with the expected ones. The tests set up the window, let it run to the
// end and only then look at errors, nested archives and files. The exact file lists matter as much
// as the contents, since they show which archives were deleted.
std::string Expected(const std::string& name)
{
    return FileBytes(fixturePath("nested/expected/" + name));
}

TEST(QuickExtractNested, ChainIsExtractedThreeLevelsDownAndTheArchiveCleanedUp)
{
    TempDir temp;
    const std::string archive = CopyFixtures(temp.path(), {{"nested/chain.zip", "chain.zip"}})[0];
    QuickExtractTestHost window(kQuickExtractHereWithCleanup, archive, false, true);

    EXPECT_EQ(window.RunToTheEnd(), QuickExtractClose::Ok);

    EXPECT_THAT(window.errors(), IsEmpty());
    // The outer archive and the first three nested ones are gone. level4.zip was written by the
    // third level and stays packed, because the descent ends there.
    EXPECT_THAT(FilesBelow(temp.path()),
                ElementsAre("chain.txt", "level1.txt", "level2.txt", "level3.txt", "level4.zip"));
    for (const char* name : {"chain.txt", "level1.txt", "level2.txt", "level3.txt"})
        EXPECT_EQ(FileBytes(temp.path() / name), Expected(name)) << name;
    EXPECT_THAT(window.nestedArchives, ElementsAre("level1.zip", "level2.zip", "level3.zip"));
    EXPECT_THAT(window.cleanupFailures(), IsEmpty());
}

TEST(QuickExtractNested, StoredPasswordOpensTheNestedArchive)
{
    TempDir temp;
    const std::string archive = CopyFixtures(temp.path(), {{"nested/locked.zip", "locked.zip"}})[0];
    QuickExtractTestHost window(kQuickExtractTo, archive, false, true);
    // Has to be set before the run. The wrong password comes first, so extraction must go on to
    // the next one.
    window.storedPasswords = {"wrong", kFixturePassword};

    EXPECT_EQ(window.RunToTheEnd(), QuickExtractClose::Ok);

    EXPECT_THAT(window.errors(), IsEmpty());
    // This action extracts into a folder named after the archive; the nested archive is missing
    // from it because it was deleted after extracting well.
    EXPECT_THAT(FilesBelow(temp.path() / "locked"), ElementsAre("secret.txt"));
    EXPECT_EQ(FileBytes(temp.path() / "locked" / "secret.txt"), Expected("secret.txt"));
}

TEST(QuickExtractNested, DamagedNestedArchiveKeepsEveryArchive)
{
    TempDir temp;
    const std::string archive = CopyFixtures(temp.path(), {{"nested/damaged.zip", "damaged.zip"}})[0];
    QuickExtractTestHost window(kQuickExtractHereWithCleanup, archive, false, true);

    // The window still closes with Ok; the failure shows in the error list alone.
    EXPECT_EQ(window.RunToTheEnd(), QuickExtractClose::Ok);

    // Without this check the loop below would pass on an empty list.
    ASSERT_THAT(window.errors(), testing::Not(IsEmpty()));
    for (const std::string& message : window.Messages())
        EXPECT_TRUE(message.starts_with("Nested archive broken.rar: ")) << message;
    EXPECT_TRUE(Exists(archive)) << "no cleanup after an error";
    EXPECT_TRUE(std::filesystem::exists(temp.path() / "broken.rar"));
    EXPECT_EQ(FileBytes(temp.path() / "ok.txt"), Expected("ok.txt"));
}

TEST(QuickExtractNested, OffLeavesTheArchivesInsideAsWritten)
{
    TempDir temp;
    const std::string archive = CopyFixtures(temp.path(), {{"nested/chain.zip", "chain.zip"}})[0];
    QuickExtractTestHost window(kQuickExtractHere, archive);

    EXPECT_EQ(window.RunToTheEnd(), QuickExtractClose::Ok);

    // level1.zip is left as an ordinary extracted file, and chain.zip remains because this action
    // does no cleanup.
    EXPECT_THAT(FilesBelow(temp.path()), ElementsAre("chain.txt", "chain.zip", "level1.zip"));
    EXPECT_THAT(window.nestedArchives, IsEmpty());
}

}
}
