// LastUpdateCheck's date form: OLE automation days, written and read as
// "%m/%d/%Y %H:%M:%S" whatever the user's locale.
#include "settings/ole_date_time.h"
#include "support/day_first_locale.h"

#include <gtest/gtest.h>

#include <string>

namespace quillon::settings {
namespace {

// Takes date texts through parse() and format() and compares the value between them, in days, with
// known numbers. The table cases must survive the round trip unchanged; the other tests cover
// refused texts, looser input, rounding, the locale and the current time.
struct DateCase {
    const char* name;
    const char* text;
    double value;
};

class OleDateText : public testing::TestWithParam<DateCase> {};

TEST_P(OleDateText, ParsesToDaysSinceTheEpochAndFormatsBack)
{
    const DateCase& c = GetParam();
    std::optional<OleDateTime> parsed = OleDateTime::parse(c.text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->status, OleDateTime::Status::Valid);
    // The tolerance is about 0.09 ms, far below the one second the text can express.
    EXPECT_NEAR(parsed->value, c.value, 1e-9);
    EXPECT_EQ(parsed->format(), c.text);
}

// Before the epoch the time of day is added away from zero: 12/29/1899 is day -1, and noon makes
// it -1.5, not -0.5.
INSTANTIATE_TEST_SUITE_P(Dates, OleDateText, testing::Values(
    DateCase{"Epoch", "12/30/1899 00:00:00", 0.0},
    DateCase{"MonthFirst_FourthOfJuly", "07/04/2023 00:00:00", 45111.0},
    DateCase{"LeapDayLastSecond", "02/29/2024 23:59:59", 45351.0 + 86399.0 / 86400},
    DateCase{"NoonOfTheDayBeforeTheEpochCountsForward", "12/29/1899 12:00:00", -1.5},
    DateCase{"LastDayOfTheRange", "12/31/9999 06:00:00", 2958465.25},
    DateCase{"FirstDayOfTheRange", "01/01/0100 00:00:00", -657434.0}),
    [](const auto& info) { return std::string(info.param.name); });

class OleDateRejected : public testing::TestWithParam<const char*> {};

TEST_P(OleDateRejected, IsNotADate)
{
    EXPECT_FALSE(OleDateTime::parse(GetParam())) << GetParam();
}

// Fields out of range, days the month lacks, a missing time, other orders or separators, trailing
// text and a three-digit month are all refused. Year 0099 lies just before the first day of the
// range.
INSTANTIATE_TEST_SUITE_P(Texts, OleDateRejected, testing::Values(
    "", "Invalid DateTime", "13/01/2023 00:00:00", "02/30/2023 00:00:00", "02/29/2023 00:00:00",
    "07/04/2023 24:00:00", "07/04/2023 10:60:00", "07/04/2023", "2023-07-04 10:00:00", "07/04/0099 00:00:00",
    "07/04/2023 10:00:00 PM", "07.04.2023 10:00:00", "007/04/2023 10:00:00"));

TEST(OleDate, ReadsShortFieldsAndSurroundingBlanks)
{
    std::optional<OleDateTime> parsed = OleDateTime::parse(" 7/4/2023 9:05:01 ");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->format(), "07/04/2023 09:05:01");
}

TEST(OleDate, FormatRoundsToTheNearestSecondAcrossMidnight)
{
    // 86399.6 seconds round to 86400, a full day, so the date has to move on as well.
    OleDateTime almostNextDay{45111.0 + 86399.6 / 86400, OleDateTime::Status::Valid};
    EXPECT_EQ(almostNextDay.format(), "07/05/2023 00:00:00");
}

TEST(OleDate, KeepsMonthFirstUnderADayFirstLocale)
{
    std::optional<OleDateTime> parsed;
    std::string formatted;
    {
        // The locale lives only in this block; the results are kept outside and checked after it
        // ends.
        const test::DayFirstLocale locale;
        if (!locale.active())
            GTEST_SKIP() << test::DayFirstLocale::kMissing;
        // Read day first, this would be 7 April; 45111 below is 4 July.
        parsed = OleDateTime::parse("07/04/2023 10:20:30");
        formatted = parsed ? parsed->format() : "";
    }
    ASSERT_TRUE(parsed);
    EXPECT_NEAR(parsed->value, 45111.0 + (10 * 3600 + 20 * 60 + 30) / 86400.0, 1e-9);
    EXPECT_EQ(formatted, "07/04/2023 10:20:30");
}

TEST(OleDate, NowIsAValidDateAfterTheEpoch)
{
    OleDateTime now = OleDateTime::now();
    EXPECT_EQ(now.status, OleDateTime::Status::Valid);
    EXPECT_GT(now.value, 45000.0);
}

}
}
