// How a path is taken apart, with the platform's separator: the cases are
// written with "\" and run with "/" natively.
#include "core/rows/path_names.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quillon {
namespace {

std::string native(std::string path)
{
    // Changes nothing where the separator already is a backslash; elsewhere the same case runs as
    // a "/" path.
    std::replace(path.begin(), path.end(), '\\', kPathSeparator);
    return path;
}

struct PathCase {
    const char* name;
    const char* path;
    const char* extension;
    // Compared without native(), since a name never contains a separator here. The extension can,
    // as DotOnlyInFolder shows.
    const char* fileName;
    const char* folder;
};

class PathPieces : public testing::TestWithParam<PathCase> {};

TEST_P(PathPieces, SplitAtLastDotAndSeparator)
{
    const PathCase& c = GetParam();
    EXPECT_EQ(ExtensionOf(native(c.path)), native(c.extension));
    EXPECT_EQ(NameOf(native(c.path)), c.fileName);
    EXPECT_EQ(FolderOf(native(c.path)), native(c.folder));
}

// The extension is whatever follows the last dot, even past a separator: "\a.b\file" gives
// "b\file". It comes back in lower case, while the file name keeps its own.
INSTANTIATE_TEST_SUITE_P(Paths, PathPieces, testing::Values(
    PathCase{"Volume", "\\Rel\\Movie.part07.rar", "rar", "Movie.part07.rar", "\\Rel"},
    PathCase{"UpperCaseExtension", "\\Rel\\ARCHIVE.RAR", "rar", "ARCHIVE.RAR", "\\Rel"},
    PathCase{"DotOnlyInFolder", "\\a.b\\file", "b\\file", "file", "\\a.b"},
    PathCase{"NoDot", "\\Rel\\README", "", "README", "\\Rel"},
    PathCase{"NoSeparator", "movie.r05", "r05", "movie.r05", ""},
    PathCase{"TrailingDot", "\\Rel\\name.", "", "name.", "\\Rel"}),
    [](const auto& info) { return std::string(info.param.name); });

#ifdef _WIN32
TEST(PathPiecesWindows, FolderOfFileOnDriveRootIsTheDriveWithSeparator)
{
    EXPECT_EQ(FolderOf("D:\\a.rar"), "D:\\");
    EXPECT_EQ(FolderOf("D:\\Rel\\a.rar"), "D:\\Rel");
}
#endif

TEST(Folders, ExistingDirectoryIsAFolderAndFileIsNot)
{
    test::TempDir dir;
    // u8string() returns a temporary; the bytes are copied into root before it ends with this
    // statement.
    std::string root = reinterpret_cast<const char*>(dir.path().u8string().c_str());
    std::filesystem::create_directory(dir.path() / "Release");
    std::FILE* file = std::fopen((dir.path() / "a.rar").string().c_str(), "w");
    // fclose must not be given a null pointer, so a failed open ends the test.
    ASSERT_NE(file, nullptr);
    std::fclose(file);

    EXPECT_TRUE(IsFolder(root + kPathSeparator + "Release"));
    EXPECT_FALSE(IsFolder(root + kPathSeparator + "a.rar"));
    EXPECT_FALSE(IsFolder(root + kPathSeparator + "missing"));
}

TEST(Folders, LowerCaseTouchesAsciiOnly)
{
    EXPECT_EQ(LowerCase("MOVIE.Part01.RAR"), "movie.part01.rar");
    // The first two bytes are one Cyrillic capital in UTF-8 and must stay as they are; only ".RAR"
    // changes.
    EXPECT_EQ(LowerCase("\xD0\xA4.RAR"), "\xD0\xA4.rar");
}

}
}
