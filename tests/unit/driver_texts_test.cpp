// The driver's texts and rules: ordinals, relative names, the elapsed-time
// status and the Smart restriction.
#include "core/driver/password_texts.h"
#include "core/driver/row_progress.h"
#include "core/rows/path_names.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quillon {
namespace {

// The whole number is compared, not its last digit, so 11 needs no exception.
TEST(Ordinal, SaysStNdRdOnlyForOneTwoThree)
{
    EXPECT_EQ(Ordinal(1), "1st");
    EXPECT_EQ(Ordinal(2), "2nd");
    EXPECT_EQ(Ordinal(3), "3rd");
    EXPECT_EQ(Ordinal(4), "4th");
    EXPECT_EQ(Ordinal(11), "11th");
    EXPECT_EQ(Ordinal(21), "21th");
}

// Lets one literal serve both platforms; on Windows the path comes back unchanged.
std::string Native(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', kPathSeparator);
    return path;
}

TEST(RelativeName, CutsTheBaseAndItsSeparator)
{
    EXPECT_EQ(RelativeName(Native("\\In\\Rel\\Sub\\a.rar"), Native("\\In\\Rel")), Native("Sub\\a.rar"));
    EXPECT_EQ(RelativeName(Native("\\In\\Rel\\a.rar"), Native("\\In\\Rel\\")), "a.rar");
    // A path outside the base is returned whole.
    EXPECT_EQ(RelativeName(Native("\\Other\\a.rar"), Native("\\In\\Rel")), Native("\\Other\\a.rar"));
#ifdef _WIN32
    EXPECT_EQ(RelativeName("C:\\a.rar", "C:\\"), "a.rar");
#endif
}

TEST(ElapsedText, ShowsOnlyTheUnitsThatAreThere)
{
    EXPECT_EQ(ElapsedText(65.25, false), "All OK");
    EXPECT_EQ(ElapsedText(65.25, true), "All OK (1m5s250ms)");
    EXPECT_EQ(ElapsedText(0.25, true), "All OK (250ms)");
    // Units that are zero are left out, here minutes and seconds. The fractions used are exact in
    // binary, so no rounding blurs the milliseconds.
    EXPECT_EQ(ElapsedText(3600.5, true), "All OK (1h500ms)");
}

std::vector<CFileInformation> Items(std::uint64_t files, std::uint64_t bytes)
{
    std::vector<CFileInformation> items(1);
    items[0].fileCount = files;
    items[0].totalBytes = bytes;
    return items;
}

TEST(SmartRestrict, ManyFilesOrManySmallFiles)
{
    // Above 500 files size does not matter. At 120 files the average decides: 100 KB restricts, 1
    // MB does not. The ull suffix is needed, as 5,010,000,000 overflows 32 bits.
    EXPECT_TRUE(SmartRestrict(Items(501, 501ull * 10'000'000)));
    EXPECT_TRUE(SmartRestrict(Items(120, 120ull * 100'000)));
    EXPECT_FALSE(SmartRestrict(Items(120, 120ull * 1'000'000)));
    EXPECT_FALSE(SmartRestrict(Items(100, 100)));
}

TEST(RowPercent, SumsOverTheItemsAndWaitsForATotal)
{
    std::vector<CFileInformation> items(2);
    // Without a total there is no percentage, which also avoids dividing by zero. Below, (1000 +
    // 200) of 2000 gives 60.
    EXPECT_FALSE(RowPercent(items));
    items[0].totalBytes = 1000;
    items[1].totalBytes = 1000;
    items[0].doneBytes.store(1000);
    items[1].doneBytes.store(200);
    EXPECT_EQ(RowPercent(items), 60);
}

TEST(ProgressColours, FixedUnlessRandomAndTextIsTheBarShifted)
{
    std::mt19937 generator(7);
    EXPECT_EQ(DrawProgressColours(generator, false).bar, (Rgb{50, 110, 210}));
    const ProgressColours random = DrawProgressColours(generator, true);
    // A red of 200, for example, gives 328 % 255 = 73.
    EXPECT_EQ(random.text.red, (random.bar.red + 128) % 255);
    EXPECT_LT(random.bar.blue, 255);
}

}
}
