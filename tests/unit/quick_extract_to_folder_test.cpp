// The "Quick extract to" folder: the folder the quick extraction makes and the
// name the context menu's entry shows come from one rule, so every case runs
// through both and they must agree.
#include "core/rows/path_names.h"
#include "core/quick_extract/quick_extract_target.h"
#include "core/quick_extract/quick_extraction.h"
#include "platform/text.h"
#include "shellext/portable/menu_labels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace quillon::test {
namespace {

// Cases are written with "\" and the target runs with the platform's
// separator; the extension sees the path as the shell hands it over.
std::string Native(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', kPathSeparator);
    return path;
}

struct FolderCase {
    const char* name;
    const char* archive;
    const char* target;    // where the files go
    const char* menuName;  // Quick extract to "<menuName>\"
};

class QuickExtractToFolderRule : public testing::TestWithParam<FolderCase> {};

TEST_P(QuickExtractToFolderRule, TargetAndMenuLabelNameTheSameFolder)
{
    const FolderCase& c = GetParam();
    const std::string target = QuickExtractTarget(kQuickExtractTo, Native(c.archive));
    const std::wstring shown = shellext::quickExtractFolderName(platform::toWide(c.archive));

    EXPECT_EQ(target, Native(c.target));
    EXPECT_EQ(platform::toUtf8(shown), c.menuName);
    EXPECT_EQ(NameOf(target), platform::toUtf8(shown)) << "the menu names another folder than the one made";
}

INSTANTIATE_TEST_SUITE_P(Archives, QuickExtractToFolderRule, testing::Values(
    FolderCase{"PartVolumeGivesTheSetName", "D:\\dl\\Movie.2010.part03.rar", "D:\\dl\\Movie.2010", "Movie.2010"},
    FolderCase{"FirstPartVolume", "D:\\dl\\Movie.2010.part01.rar", "D:\\dl\\Movie.2010", "Movie.2010"},
    FolderCase{"PartVolumeInCapitals", "D:\\dl\\MOVIE.PART02.RAR", "D:\\dl\\MOVIE", "MOVIE"},
    FolderCase{"PartWithFourDigits", "D:\\dl\\x.part0001.rar", "D:\\dl\\x", "x"},
    FolderCase{"FiveDigitsAreNoPart", "D:\\dl\\x.part12345.rar", "D:\\dl\\x.part12345", "x.part12345"},
    FolderCase{"LettersAreNoPart", "D:\\dl\\set.partA.rar", "D:\\dl\\set.partA", "set.partA"},
    FolderCase{"PartOnlyForRar", "D:\\dl\\Movie.part01.zip", "D:\\dl\\Movie.part01", "Movie.part01"},
    FolderCase{"OldVolumeLosesItsExtension", "D:\\dl\\movie.r05", "D:\\dl\\movie", "movie"},
    FolderCase{"ZipLosesItsExtension", "D:\\dl\\a.zip", "D:\\dl\\a", "a"},
    FolderCase{"ShortPathIsPaddedForThePartTest", "a.part1.rar", "a", "a"},
    FolderCase{"BlanksAroundThePathGo", " D:\\dl\\Movie .part2.rar", "D:\\dl\\Movie", "Movie"},
    // Only the path's ends are trimmed: blanks that start the file name stay
    // in the folder made, so the menu shows them too.
    FolderCase{"BlanksStartingTheNameStay", "D:\\dl\\  Movie .part3.rar", "D:\\dl\\  Movie", "  Movie"},
    FolderCase{"UnicodeName", "D:\\dl\\\xD0\xA4\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBC.part1.rar",
               "D:\\dl\\\xD0\xA4\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBC", "\xD0\xA4\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBC"},
    FolderCase{"PathWithoutDotIsEmpty", "D:\\dl\\archive", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}
}
