// The command line of Quillon.exe: one path alone, a keyword with a list
// file, the hand-off text between instances, and reading the list file.
#include "core/launch/launch_request.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quillon {
namespace {

// Launch arguments are reduced to a keyword and a list of paths. Leading dashes or slashes are
// dropped, then a lone folder or archive is taken as something to add, while a keyword with a
// second argument gets its paths from a list file. Reading that file consumes it, and trouble is
// reported through a callback, which the tests replace with a recorder. The same star-separated
// form serves the list file and the hand-off between instances.
struct Messages {
    std::vector<std::string> shown;
    // The returned callback refers to this object, so it must not be used after the object is
    // gone.
    ShowMessage sink() { return [this](const std::string& text) { shown.push_back(text); }; }
};

// The stream is a temporary and closes at the end of its statement, so the content is on disk
// before the path is returned. Binary mode keeps the line endings exactly as written.
std::string WriteFile(const std::filesystem::path& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
}

TEST(CommandLineInfo, DropsOneLeadingDashOrSlashAndKeepsOrder)
{
    // One character is removed at most, so "--y" keeps its second dash, and an empty argument
    // stays in place as an empty string.
    EXPECT_EQ(CommandLineInfo({"-?AddToQN?", "/x.txt", "--y", "plain", ""}),
              (std::vector<std::string>{"?AddToQN?", "x.txt", "-y", "plain", ""}));
}

TEST(HandOffText, EveryArgumentFollowedByAStarAndSplitBackSkippingEmptyPieces)
{
    EXPECT_EQ(HandOffText({"?AddToQN?", "C:\\Temp\\a.txt"}), "?AddToQN?*C:\\Temp\\a.txt*");
    EXPECT_EQ(HandOffText({}), "");
    // Empty pieces are skipped, so leading, doubled and closing stars add no paths. An empty
    // argument would therefore not survive being handed off and split again.
    EXPECT_EQ(SplitAtStars("**C:\\a.rar**D:\\b*"), (std::vector<std::string>{"C:\\a.rar", "D:\\b"}));
    EXPECT_EQ(SplitAtStars("no star"), (std::vector<std::string>{"no star"}));
    EXPECT_TRUE(SplitAtStars("***").empty());
}

TEST(LaunchKeywords, QuickExtractAndPresetStartsAreRecognisedExactly)
{
    EXPECT_TRUE(IsQuickExtractKeyword("?QuickExtractHere?"));
    EXPECT_TRUE(IsQuickExtractKeyword("?QuickExtractHereWC?"));
    EXPECT_TRUE(IsQuickExtractKeyword("?QuickExtractTo?"));
    EXPECT_FALSE(IsQuickExtractKeyword("?quickextracthere?"));
    EXPECT_FALSE(IsQuickExtractKeyword("?AddToQN?"));
    // The preset keyword is found although it is not the first argument.
    EXPECT_TRUE(IsPresetStart({"x", "?Preset3?"}));
    EXPECT_FALSE(IsPresetStart({"?AddToQN?", "list.txt"}));
}

TEST(ReadListFile, FirstLineSplitAtStarsAndTheFileIsDeleted)
{
    test::TempDir dir;
    // The upper-case extension is accepted too. The carriage return must go with the line ending:
    // it follows the last star and would otherwise become a third path.
    const std::string path = WriteFile(dir.path() / "list.TXT", "**C:\\a.rar**D:\\b*\r\nignored*line*\n");
    Messages messages;
    // Starts with an old entry to show that reading replaces the list instead of adding to it.
    std::vector<std::string> paths{"stale"};
    ASSERT_TRUE(ReadListFile(path, false, messages.sink(), paths));
    EXPECT_EQ(paths, (std::vector<std::string>{"C:\\a.rar", "D:\\b"}));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(messages.shown.empty());
}

TEST(ReadListFile, CarriesUtf8NamesAndPassesOverAByteOrderMark)
{
    test::TempDir dir;
    // The first three bytes are the UTF-8 byte order mark. If they were kept, the first path would
    // begin with them and name no existing file.
    const std::string path = WriteFile(dir.path() / "list.txt", "\xEF\xBB\xBF/films/\xC3\x85sa \xE6\x97\xA5\xE6\x9C\xAC.rar*");
    Messages messages;
    std::vector<std::string> paths;
    ASSERT_TRUE(ReadListFile(path, false, messages.sink(), paths));
    EXPECT_EQ(paths, (std::vector<std::string>{"/films/\xC3\x85sa \xE6\x97\xA5\xE6\x9C\xAC.rar"}));
}

TEST(ReadListFile, EmptyFileCountsAsReadWithNoPaths)
{
    test::TempDir dir;
    const std::string path = WriteFile(dir.path() / "list.txt", "");
    Messages messages;
    std::vector<std::string> paths;
    // An empty file is a success and is still deleted; false is left for a file that was not read.
    EXPECT_TRUE(ReadListFile(path, false, messages.sink(), paths));
    EXPECT_TRUE(paths.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ReadListFile, MissingFileShowsTheMessageUnlessQuiet)
{
    test::TempDir dir;
    const std::string path = (dir.path() / "gone.txt").string();
    Messages messages;
    std::vector<std::string> paths;
    // The quiet call comes first, so the empty record proves that it said nothing before the
    // second call adds its message.
    EXPECT_FALSE(ReadListFile(path, true, messages.sink(), paths));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(ReadListFile(path, false, messages.sink(), paths));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], "Unable to open needed temporary file: " + path +
                                     ".\r\n\r\nIf you recently updated Quillon, try restarting your computer.\r\n"
                                     "Otherwise try reinstalling Quillon.");
}

TEST(ReadListFile, OnlyTxtFilesAreReadAndOthersAreLeftAlone)
{
    test::TempDir dir;
    const std::string path = WriteFile(dir.path() / "list.dat", "C:\\a.rar*");
    Messages messages;
    std::vector<std::string> paths;
    // A wrong extension and an empty path both fail without a message even though quiet is off,
    // unlike a missing .txt file.
    EXPECT_FALSE(ReadListFile(path, false, messages.sink(), paths));
    EXPECT_FALSE(ReadListFile("", false, messages.sink(), paths));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(messages.shown.empty());
}

TEST(LaunchRequestParse, OneFolderOrArchiveAloneIsAddedAsItself)
{
    test::TempDir dir;
    const std::string folder = dir.path().string();
    // The folder exists on disk, while the two archives are recognised by extension alone,
    // whatever its letter case and including numbered volumes such as .r05.
    for (const std::string& single : {folder, std::string("/films/x.r05"), std::string("/films/A.ZIP")}) {
        LaunchRequest request;
        Messages messages;
        EXPECT_TRUE(request.Parse({single}, false, messages.sink())) << single;
        EXPECT_EQ(request.keyword, "?AddToQN?");
        EXPECT_EQ(request.paths, std::vector<std::string>{single});
    }
}

TEST(LaunchRequestParse, AnyOtherSingleArgumentIsAKeywordWithNothingToAdd)
{
    for (const char* single : {"/films/x.iso", "/films/noextension", "?AddToQN?"}) {
        LaunchRequest request;
        Messages messages;
        // False means there is nothing to add, yet the keyword is filled in, so a caller can still
        // act on it.
        EXPECT_FALSE(request.Parse({single}, false, messages.sink())) << single;
        EXPECT_EQ(request.keyword, single);
        EXPECT_TRUE(request.paths.empty());
        EXPECT_TRUE(messages.shown.empty());
    }
    LaunchRequest none;
    EXPECT_FALSE(none.Parse({}, false, [](const std::string&) {}));
    EXPECT_EQ(none.keyword, "");
}

TEST(LaunchRequestParse, KeywordAndListFileLaterArgumentsIgnored)
{
    test::TempDir dir;
    const std::string list = WriteFile(dir.path() / "l.txt", "/a/b.rar*/c*");
    // Starts with old values in both fields, which Parse must replace.
    LaunchRequest request{"old", {"old"}};
    Messages messages;
    ASSERT_TRUE(request.Parse({"?Preset3?", list, "extra"}, false, messages.sink()));
    EXPECT_EQ(request.keyword, "?Preset3?");
    EXPECT_EQ(request.paths, (std::vector<std::string>{"/a/b.rar", "/c"}));
}

}
}
