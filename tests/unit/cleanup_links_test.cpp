// Cleanup never reaches outside the row's folder through a link: what a link
// points at survives, and the link itself is reported, not followed.
#include "core/cleanup/cleanup_entries.h"
#include "core/cleanup/cleanup_files.h"
#include "core/cleanup/delete_remaining.h"
#include "core/cleanup/remove_folders.h"

#include "release_folder_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillon::test {
namespace {

using testing::Field;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// The base class sets up the release and its cleanup lists first. The swap in this constructor
// therefore leaves the lists naming Subs/movie.idx, a path that now leads through the link to a
// file of the same name elsewhere.
struct LinkedRelease : ReleaseFolder {
    LinkedRelease() : ReleaseFolder(false)
    {
        WriteFile(outside / "Subs" / "movie.idx", "someone else's file");
        // Writing a file and removing it again leaves Empty behind as an existing folder with
        // nothing in it.
        WriteFile(outside / "Empty" / ".keep");
        std::filesystem::remove(outside / "Empty" / ".keep");
        // Subs/ swapped for a link to a folder elsewhere after the examination.
        std::filesystem::remove_all(release / "Subs");
        std::filesystem::create_directory_symlink(outside / "Subs", release / "Subs");
    }

    // Initialised after the base class, whose temp it needs, and before the constructor body,
    // which writes into it.
    std::filesystem::path outside = temp.path() / "Elsewhere";
};

TEST(CleanupLinks, FileBehindALinkedFolderSurvives)
{
    LinkedRelease release;

    CleanupFiles(release.row(), release.lists, release.settings, release.info, false);
    RemoveFolders(release.row(), release.lists, release.settings, false);

    EXPECT_TRUE(std::filesystem::exists(release.outside / "Subs" / "movie.idx"));
    EXPECT_TRUE(std::filesystem::is_symlink(release.release / "Subs"));
    // Three entries are due: the file reached through the link, the link itself, and the release
    // folder, which cannot go while the link is still in it. Only the first is compared whole; for
    // the folders the path is enough.
    EXPECT_THAT(release.row().cleanupReport, UnorderedElementsAre(
        ReportInfo{release.Path("Subs/movie.idx"), {}, {}, CleanupFileFailed},
        Field(&ReportInfo::file, release.Path("Subs")),
        Field(&ReportInfo::file, utf8(release.release))));
}

TEST(CleanupLinks, LinkedFolderIsNeverRemovedThrough)
{
    LinkedRelease release;
    std::filesystem::create_directory_symlink(release.outside / "Empty", release.release / "Linked");
    release.lists.removeFolders.push_back(release.Path("Linked"));
    // This path passes through the link and ends at the real folder Inner created below. Inner is
    // empty, so a plain folder removal would succeed if the link were followed.
    release.lists.removeFolders.push_back(release.Path("Linked/Inner"));
    std::filesystem::create_directory(release.outside / "Empty" / "Inner");

    RemoveFolders(release.row(), release.lists, release.settings, false);

    EXPECT_TRUE(std::filesystem::exists(release.outside / "Empty" / "Inner"));
    EXPECT_TRUE(std::filesystem::is_symlink(release.release / "Linked"));
}

TEST(CleanupLinks, LinkedFileIsNotDeleted)
{
    ReleaseFolder release(false);
    WriteFile(release.temp.path() / "target.rar", "not the release's");
    // The link takes the place of a listed file, so the cleanup list still names this path and the
    // deletion is really attempted.
    std::filesystem::remove(release.release / "movie.r00");
    std::filesystem::create_symlink(release.temp.path() / "target.rar", release.release / "movie.r00");

    CleanupFiles(release.row(), release.lists, release.settings, release.info, false);

    EXPECT_TRUE(std::filesystem::exists(release.temp.path() / "target.rar"));
    EXPECT_THAT(release.row().cleanupReport,
                testing::ElementsAre(ReportInfo{release.Path("movie.r00"), {}, {}, CleanupFileFailed}));
}

TEST(CleanupLinks, DeleteRemainingDoesNotFollowALink)
{
    LinkedRelease release;
    const std::string behindLink = release.Path("Subs/movie.idx");
    // DeleteRemaining passes over rows in any other state, which would make the test succeed
    // without trying anything.
    release.row().state = StateCleanupFailed;
    release.row().cleanupReport = {{behindLink, behindLink, {}, CleanupRemaining},
                                   {release.Path("Subs"), "", {}, CleanupFolderFailed}};

    // An empty result means that no row was finished. Both report entries must still be there, so
    // the user can see what was left.
    EXPECT_THAT(DeleteRemaining(release.list, 0, release.settings), IsEmpty());
    EXPECT_TRUE(std::filesystem::exists(release.outside / "Subs" / "movie.idx"));
    EXPECT_THAT(release.row().cleanupReport, testing::SizeIs(2));
}

TEST(CleanupLinks, EntryOutsideTheRowFolderIsNotDeleted)
{
    ReleaseFolder release(false);
    WriteFile(release.temp.path() / "other.rar");
    release.lists.cleanupList.add(utf8(release.temp.path() / "other.rar"), FileRar);
    // This path begins with the row's folder, yet its two ".." steps climb from Subs to the
    // release and then to the release's parent. Comparing only the start of the path would let it
    // through.
    release.lists.cleanupList.add(release.Path("Subs/../../other.rar"), FileRar);

    CleanupFiles(release.row(), release.lists, release.settings, release.info, false);

    EXPECT_TRUE(std::filesystem::exists(release.temp.path() / "other.rar"));
    // One entry for each refused path; the release's own files are deleted without leaving an
    // entry.
    EXPECT_THAT(release.row().cleanupReport, testing::SizeIs(2));
}

}
}
