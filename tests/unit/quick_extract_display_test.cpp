// The quick-extract window's texts: the clock, the time-left rounding, the
// bar values, the password line and the bar colours.
#include "core/quick_extract/quick_extract_display.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillon {
namespace {

// Feeds fixed numbers to the functions behind the quick-extract window and compares the texts,
// percentages and colours they return. The clock and the time left run through tables of cases,
// while the bar value, the password line and the colours have tests of their own. Colours are
// drawn through a callback, so a test can supply the numbers and count the calls.
struct ClockCase {
    const char* name;
    std::uint64_t seconds;
    const char* text;
};

class Clock : public testing::TestWithParam<ClockCase> {};

TEST_P(Clock, ShowsHoursMinutesSecondsWithLeadingZeros)
{
    EXPECT_EQ(ClockText(GetParam().seconds), GetParam().text);
}

// 3725 seconds are 3600 + 2 * 60 + 5. 360000 seconds are exactly 100 hours: two digits are a
// minimum width, and hours neither wrap at a day nor get cut off.
INSTANTIATE_TEST_SUITE_P(Texts, Clock, testing::Values(
    ClockCase{"Zero", 0, "00:00:00"},
    ClockCase{"OneHourTwoMinutesFive", 3725, "01:02:05"},
    ClockCase{"JustBelowADay", 86399, "23:59:59"},
    ClockCase{"HoursBeyondTwoDigits", 360000, "100:00:00"}),
    [](const auto& info) { return std::string(info.param.name); });

struct LeftCase {
    const char* name;
    std::uint64_t done, total, elapsed;
    // Empty when there is no estimate to show.
    std::optional<std::uint64_t> left;
};

class TimeLeft : public testing::TestWithParam<LeftCase> {};

TEST_P(TimeLeft, RoundsTheEstimateOrShowsNothing)
{
    const LeftCase& c = GetParam();
    // With 100 bytes in one second, 250 left gives 2.5 and stays 2, while 260 left gives 2.6 and
    // becomes 3. For 10 bytes in 3 seconds the speed is cut to 3, so 30 left takes 10 seconds and
    // not 9. A zero time or speed would mean a division by zero, and more done than total would
    // wrap the unsigned rest, so these give no estimate.
    EXPECT_EQ(SecondsLeft(c.done, c.total, c.elapsed), c.left);
}

// Speed = done / elapsed (whole bytes a second); left = rest / speed.
INSTANTIATE_TEST_SUITE_P(Estimates, TimeLeft, testing::Values(
    LeftCase{"ZeroPointSixIsNoNewText", 100, 160, 1, std::nullopt},
    LeftCase{"ZeroPointSevenIsNotRoundedAway", 100, 170, 1, 1},
    LeftCase{"TwoPointFiveIsTwo", 100, 350, 1, 2},
    LeftCase{"TwoPointSixIsThree", 100, 360, 1, 3},
    LeftCase{"IntegerSpeed", 10, 40, 3, 10},
    LeftCase{"UnknownTotal", 100, 0, 1, std::nullopt},
    LeftCase{"NoSecondYet", 100, 200, 0, std::nullopt},
    LeftCase{"SpeedBelowOneByte", 1, 200, 2, std::nullopt},
    LeftCase{"MoreWrittenThanMeasured", 300, 200, 1, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BarValue, IsAShareOfTheTotalCappedAtHundred)
{
    EXPECT_EQ(BarPercent(0, 0), std::nullopt);
    EXPECT_EQ(BarPercent(1, 3), 33);
    EXPECT_EQ(BarPercent(3, 3), 100);
    EXPECT_EQ(BarPercent(7, 3), 100);
    // Fits 64 bits, but half of it times 100 does not, so multiplying before dividing would
    // overflow and miss 50.
    const std::uint64_t huge = 100ULL << 56;
    EXPECT_EQ(BarPercent(huge / 2, huge), 50);
}

TEST(PasswordLine, NamesThePositionAsTheProgramsOrdinal)
{
    EXPECT_EQ(TryingPasswordText(1), "Trying 1st password in the list");
    EXPECT_EQ(TryingPasswordText(2), "Trying 2nd password in the list");
    EXPECT_EQ(TryingPasswordText(3), "Trying 3rd password in the list");
    EXPECT_EQ(TryingPasswordText(21), "Trying 21th password in the list");
}

TEST(BarColours, RandomColoursComeFromSixDrawsWithTextShiftedBy128)
{
    // Three draws for the file bar, then three for the archive bar. Values are taken modulo 255:
    // 300 becomes 45, and the text value for 200 is 328 - 255 = 73.
    const std::vector<int> draws{10, 200, 254, 300, 127, 0};
    std::size_t next = 0;
    const QuickExtractColours colours = DrawQuickExtractColours([&] { return draws[next++]; }, true);
    EXPECT_EQ(colours.file.bar, (Rgb{10, 200, 254}));
    EXPECT_EQ(colours.file.text, (Rgb{138, 73, 127}));
    EXPECT_EQ(colours.archive.bar, (Rgb{45, 127, 0}));
    EXPECT_EQ(colours.archive.text, (Rgb{173, 0, 128}));
}

TEST(BarColours, FixedColoursUnlessRandomIsOn)
{
    int calls = 0;
    const QuickExtractColours colours = DrawQuickExtractColours([&] { return ++calls; }, false);
    // The six draws are made even when the fixed colours are used, so the option does not change
    // how many numbers are consumed.
    EXPECT_EQ(calls, 6);
    EXPECT_EQ(colours.file.bar, (Rgb{0x32, 0x6E, 0xD2}));
    EXPECT_EQ(colours.file.text, (Rgb{255, 255, 255}));
    EXPECT_EQ(colours.archive.bar, colours.file.bar);
    EXPECT_EQ(colours.archive.text, colours.file.text);
}

}
}
