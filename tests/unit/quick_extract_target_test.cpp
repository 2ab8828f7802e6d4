// Where a quick extraction writes, the state's list rules, and making the
// target folder on a real file system.
#include "core/quick_extract/quick_extract_target.h"

#include "archive_test_support.h"
#include "core/rows/path_names.h"
#include "core/quick_extract/quick_extraction.h"
#include "platform/file_access.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

namespace quillon::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Cases are written with "\" and run with the platform's separator.
std::string Native(std::string path)
{
    // Where the separator already is the backslash this changes nothing; elsewhere "D:\dl\a.zip"
    // becomes "D:/dl/a.zip", so one table serves both kinds of system.
    std::replace(path.begin(), path.end(), '\\', kPathSeparator);
    return path;
}

// The system's error code for a path whose folder is missing.
#ifdef _WIN32
constexpr unsigned long kPathNotFound = 3;  // ERROR_PATH_NOT_FOUND
#else
constexpr unsigned long kPathNotFound = ENOENT;
#endif

class Window : public QuickExtraction {
public:
    // The fixed true asks for deletion to the recycle bin; no test in this file runs the cleanup,
    // so it has no effect on the results here.
    Window(const char* keyword, const std::string& archivePath) : QuickExtraction(keyword, archivePath, true) {}
    // The labels are dropped because these tests look at the state alone: target, lists and
    // errors.
    void setArchiveLabel(std::string_view) override {}
    void setFileLabel(std::string_view) override {}
};

struct TargetCase {
    const char* name;
    // One of the kQuickExtract keyword constants, which decides between a new folder and the
    // archive's own.
    const char* keyword;
    const char* archive;
    const char* target;
};

class QuickExtractTargetFolder : public testing::TestWithParam<TargetCase> {};

// Archive and expected target both go through Native, so the comparison holds with either
// separator. The archives need not exist, since the target is worked out from the keyword and the
// path text.
TEST_P(QuickExtractTargetFolder, FollowsTheKeyword)
{
    const TargetCase& c = GetParam();
    EXPECT_EQ(QuickExtractTarget(c.keyword, Native(c.archive)), Native(c.target));
}

// The drive case exists only on Windows, where "D:\a.zip" has to give "D:\" with its separator: a
// bare "D:" would mean the current folder of that drive.
INSTANTIATE_TEST_SUITE_P(Keywords, QuickExtractTargetFolder, testing::Values(
    // The naming of that folder: quick_extract_to_folder_test.cpp.
    TargetCase{"ToIsNamedAfterTheArchive", kQuickExtractTo, "D:\\dl\\Movie.2010.part03.rar", "D:\\dl\\Movie.2010"},
    TargetCase{"HereIsTheArchivesFolder", kQuickExtractHere, "D:\\dl\\Movie.2010.part03.rar", "D:\\dl"},
    TargetCase{"HereWithCleanupIsTheArchivesFolder", kQuickExtractHereWithCleanup, "D:\\dl\\a.zip", "D:\\dl"}
#ifdef _WIN32
    , TargetCase{"HereOnADriveIsItsRoot", kQuickExtractHere, "D:\\a.zip", "D:\\"}
#endif
    ),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuickExtraction, ModeAndCleanupFollowExtensionAndKeyword)
{
    // The three names fix the rule: case is ignored, the last extension decides ("x.zip.rar" is
    // Rar), and a ZIP-like format under another extension such as "x.jar" still goes to Rar.
    EXPECT_EQ(Window(kQuickExtractHere, "x.ZIP").mode(), QuickExtractMode::Zip);
    EXPECT_EQ(Window(kQuickExtractHere, "x.zip.rar").mode(), QuickExtractMode::Rar);
    EXPECT_EQ(Window(kQuickExtractHere, "x.jar").mode(), QuickExtractMode::Rar);
    EXPECT_TRUE(Window(kQuickExtractHereWithCleanup, "x.rar").withCleanup());
    EXPECT_FALSE(Window(kQuickExtractHere, "x.rar").withCleanup());
    EXPECT_FALSE(Window(kQuickExtractTo, "x.rar").withCleanup());
}

TEST(QuickExtraction, DeleteListTakesEachPathOnceIgnoringCase)
{
    Window window(kQuickExtractHereWithCleanup, "a.rar");

    // The empty path is skipped, and the third path differs from the first only in case, so it is
    // dropped. Two entries remain, in the order added and with the spelling that came first.
    for (const char* path : {"D/Set.part1.rar", "", "d/set.PART1.rar", "D/Set.part2.rar"})
        window.addToDeleteList(path);

    EXPECT_THAT(window.deleteList(), ElementsAre("D/Set.part1.rar", "D/Set.part2.rar"));
}

TEST(QuickExtraction, LibraryMessagesAreListedOnceWhateverTheirFile)
{
    Window window(kQuickExtractHere, "a.rar");

    // The first entry is listed. The second has the same message and detail and differs only in
    // its file, so it is dropped. The third has another detail and is listed. addError compares
    // nothing and adds both of its equal entries, which gives 1 + 0 + 1 + 2 = 4.
    window.addErrorUnlessListed({"a.part1.rar", "Cannot find volume a.part2.rar", {}, 0});
    window.addErrorUnlessListed({"a.part3.rar", "Cannot find volume a.part2.rar", {}, 0});
    window.addErrorUnlessListed({"a.part1.rar", "Cannot find volume a.part2.rar", "other", 0});
    window.addError({"a.rar", "Unhandeled error in a.rar", {}, 0});
    window.addError({"a.rar", "Unhandeled error in a.rar", {}, 0});

    ASSERT_EQ(window.errors().size(), 4u);
    // The entry kept is the earlier one, so the reported file is the volume that raised the
    // message first.
    EXPECT_EQ(window.errors()[0].file, "a.part1.rar");
    EXPECT_EQ(window.errors()[1].detail, "other");
}

TEST(QuickExtractTargetFolder, IsMadeOneLevelDeep)
{
    TempDir temp;
    const std::string archive = Utf8Path(temp.path() / "Movie.part1.rar");
    Window window(kQuickExtractTo, archive);

    // The set name "Movie" comes from "Movie.part1.rar", and its parent, the temporary folder,
    // exists, so a single new level is enough. The archive itself is never created, which shows
    // that making the folder does not depend on it.
    EXPECT_TRUE(MakeTargetFolder(window));

    EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "Movie"));
    EXPECT_THAT(window.errors(), IsEmpty());
}

TEST(QuickExtractTargetFolder, AnythingOfThatNameCountsAsMade)
{
    TempDir temp;
    // A regular file takes the name that "a.zip" gives to its target. MakeTargetFolder still
    // returns true and lists no error, so its result does not prove that a folder is there.
    std::ofstream(temp.path() / "a") << "a file";
    Window window(kQuickExtractTo, Utf8Path(temp.path() / "a.zip"));

    EXPECT_TRUE(MakeTargetFolder(window));
    EXPECT_THAT(window.errors(), IsEmpty());
}

TEST(QuickExtractTargetFolder, MissingParentIsReportedWithTheSystemsText)
{
    TempDir temp;
    const std::string archive = Utf8Path(temp.path() / "gone" / "Movie.part1.rar");
    const std::string target = Utf8Path(temp.path() / "gone" / "Movie");
    Window window(kQuickExtractTo, archive);

    EXPECT_FALSE(MakeTargetFolder(window));

    // The entry names the archive as its file, while the message names the target. The system's
    // reason goes into the detail, apart from the message.
    EXPECT_THAT(window.errors(), ElementsAre(ReportInfo{archive, "Unable to create folder '" + target + "'",
                                                         platform::SystemErrorText(kPathNotFound), 0}));
    // The missing parent must stay missing: creating the whole chain of folders would make this
    // call succeed and hide that the archive's folder is gone.
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "gone"));
}

TEST(QuickExtractTargetFolder, EmptyTargetIsNeverTheCurrentFolder)
{
    // A path without a dot gives an empty target. It has to fail here, because file names joined
    // to an empty folder would be relative and land in the process's current folder.
    Window window(kQuickExtractTo, "archive");

    EXPECT_FALSE(MakeTargetFolder(window));

    ASSERT_EQ(window.errors().size(), 1u);
    EXPECT_EQ(window.errors()[0].message, "Unable to create folder ''");
    EXPECT_NE(window.errors()[0].detail, "");
}

}
}
