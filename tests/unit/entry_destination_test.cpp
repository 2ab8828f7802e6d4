// Entry names are judged by Windows' rules on every platform; accepted names
// land below the folder, exactly where the returned path says.
#include "core/entry_destination.h"
#include "core/rows/path_names.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// The folder is not created: these tests compare paths as text.
const std::string kFolder = std::string("out") + kPathSeparator + "x";

std::string Below(std::string_view relative)
{
    return kFolder + kPathSeparator + std::string(relative);
}

// The name becomes part of the test's name, so it must be unique in its list and made of letters
// and digits.
struct RefusedCase {
    const char* name;
    const char* entry;
};

class RefusedEntryName : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedEntryName, HasNoDestination)
{
    EXPECT_EQ(EntryDestination(kFolder, GetParam().entry), std::nullopt);
}

// Windows drops blanks and dots at the end of a name, so ".. " or "..  ." would act as ".." and
// "NUL." as the device. Device names count in either case, with an extension and as a folder in
// the middle of the path. A colon is refused wherever it stands, as a drive or as a stream.
INSTANTIATE_TEST_SUITE_P(Names, RefusedEntryName, testing::Values(
    RefusedCase{"Empty", ""},
    RefusedCase{"ParentFirst", "../escape.txt"},
    RefusedCase{"ParentInside", "sub/../../escape.txt"},
    RefusedCase{"ParentWithBackslashes", "sub\\..\\..\\escape.txt"},
    RefusedCase{"ParentAlone", ".."},
    RefusedCase{"ParentWithTrailingBlank", "sub/.. /.. /escape.txt"},
    RefusedCase{"ParentWithBlanksAndDot", "sub/..  ./escape.txt"},
    RefusedCase{"ThreeDots", ".../x.txt"},
    RefusedCase{"CurrentFolder", "./x.txt"},
    RefusedCase{"OnlyBlanks", "sub/   /x.txt"},
    RefusedCase{"AbsoluteSlash", "/etc/passwd"},
    RefusedCase{"AbsoluteBackslash", "\\Windows\\x.dll"},
    RefusedCase{"Unc", "\\\\server\\share\\x.txt"},
    RefusedCase{"DevicePrefix", "\\\\?\\C:\\x.txt"},
    RefusedCase{"DriveLetter", "C:/x.txt"},
    RefusedCase{"DriveRelative", "C:x.txt"},
    RefusedCase{"AlternateStream", "good.txt:stream"},
    RefusedCase{"StreamOfFolder", "sub:$I30/x.txt"},
    RefusedCase{"Console", "CON"},
    RefusedCase{"ConsoleLowerCase", "con"},
    RefusedCase{"DeviceWithExtension", "aux.txt"},
    RefusedCase{"DeviceWithTrailingDot", "NUL."},
    RefusedCase{"DeviceWithBlankBeforeExtension", "prn .txt"},
    RefusedCase{"DeviceAsFolder", "sub/com1/x.txt"},
    RefusedCase{"PrinterPort", "LPT9"},
    RefusedCase{"SuperscriptPort", "COM\xC2\xB9"},
    RefusedCase{"ConsoleInput", "CONIN$"}),
    [](const auto& info) { return std::string(info.param.name); });

struct AcceptedCase {
    const char* name;
    const char* entry;
    const char* windows;  // relative destination on Windows, "\" separated
    const char* native;   // relative destination elsewhere
};

class AcceptedEntryName : public testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedEntryName, LandsBelowTheFolder)
{
    // One entry has two expected paths, and the platform picks the column; whether a name is
    // accepted does not depend on it.
    const AcceptedCase& c = GetParam();
#ifdef _WIN32
    EXPECT_EQ(EntryDestination(kFolder, c.entry), Below(c.windows));
#else
    EXPECT_EQ(EntryDestination(kFolder, c.entry), Below(c.native));
#endif
}

// On Windows the returned path must be the one the system really uses, so "trail. " loses its
// ending and a doubled separator becomes one. Elsewhere both are kept as they are. The lookalikes
// show that device names are compared whole: "CONSOLE" is not "CON", and "COM" needs a number.
INSTANTIATE_TEST_SUITE_P(Names, AcceptedEntryName, testing::Values(
    AcceptedCase{"Plain", "movie.mkv", "movie.mkv", "movie.mkv"},
    AcceptedCase{"Nested", "docs/readme.txt", "docs\\readme.txt", "docs/readme.txt"},
    AcceptedCase{"Hidden", ".hidden", ".hidden", ".hidden"},
    AcceptedCase{"DotsInside", "a..b/c", "a..b\\c", "a..b/c"},
    AcceptedCase{"TrailingDotAndBlank", "trail. /file.txt", "trail\\file.txt", "trail. /file.txt"},
    AcceptedCase{"DoubledSeparator", "a//b", "a\\b", "a//b"},
    AcceptedCase{"DeviceLookalike", "CONSOLE.txt", "CONSOLE.txt", "CONSOLE.txt"},
    AcceptedCase{"PortWithoutNumber", "COM.txt", "COM.txt", "COM.txt"},
    AcceptedCase{"Unicode", "\xD0\xA4\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBC.mkv", "\xD0\xA4\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBC.mkv",
                 "\xD0\xA4\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBC.mkv"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both spellings of the folder must give the same path, or one file could be known under two
// names.
TEST(EntryDestination, FolderWithTrailingSeparatorGetsNoSecondOne)
{
    EXPECT_EQ(EntryDestination(kFolder + kPathSeparator, "a.txt"), Below("a.txt"));
}

}
}
