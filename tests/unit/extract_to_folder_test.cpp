// How a typed or chosen extract-to folder is stored.
#include "core/rows/extract_to_folder.h"

#include "job_list_fixture.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

using test::native;

// Pins how an extract-to folder is rewritten before it is stored, with one input and its expected
// form per row. The shared table runs on every platform, while paths that start with a drive
// letter are checked on Windows only.
struct FolderCase {
    const char* name;
    const char* folder;
    const char* stored;
};

class ExtractToFolders : public testing::TestWithParam<FolderCase> {};

// Input and expectation both go through native, so one table written with backslashes serves each
// platform.
TEST_P(ExtractToFolders, AreStoredNormalized)
{
    EXPECT_EQ(NormalizeExtractTo(native(GetParam().folder)), native(GetParam().stored));
}

// Runs of separators shrink to one, except at the start of a network path, where exactly two
// remain: three before "server" become two. Only network paths gain a trailing separator here.
INSTANTIATE_TEST_SUITE_P(Folders, ExtractToFolders, testing::Values(
    FolderCase{"Plain", "\\Out\\Movies", "\\Out\\Movies"},
    FolderCase{"TrailingSeparatorKept", "\\Out\\", "\\Out\\"},
    FolderCase{"DoubledSeparatorsCollapsed", "\\Out\\\\Movies\\\\New", "\\Out\\Movies\\New"},
    FolderCase{"RunOfSeparatorsCollapsed", "\\Out\\\\\\New", "\\Out\\New"},
    FolderCase{"NetworkPathGetsTrailingSeparator", "\\\\server\\share", "\\\\server\\share\\"},
    FolderCase{"NetworkPathWithTrailingSeparator", "\\\\server\\share\\", "\\\\server\\share\\"},
    FolderCase{"NetworkPathKeepsPrefixOnly", "\\\\server\\\\share", "\\\\server\\share\\"},
    FolderCase{"NetworkPathWithLongerPrefix", "\\\\\\server\\share", "\\\\server\\share\\"},
    FolderCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

#ifdef _WIN32
// The separator is added for a letter followed by a colon, not for two characters as such: "XY"
// stays as it is. The letter keeps its case.
TEST(ExtractToFoldersWindows, BareDriveGetsItsSeparator)
{
    EXPECT_EQ(NormalizeExtractTo("X:"), "X:\\");
    EXPECT_EQ(NormalizeExtractTo("x:"), "x:\\");
    EXPECT_EQ(NormalizeExtractTo("X:\\"), "X:\\");
    EXPECT_EQ(NormalizeExtractTo("D:\\\\Out\\\\New"), "D:\\Out\\New");
    EXPECT_EQ(NormalizeExtractTo("XY"), "XY");
}
#endif

}
}
