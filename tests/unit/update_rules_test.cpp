// The update check's rules: which published version is newer, which answer
// counts, and when the weekly check is due.
#include "core/update/update_rules.h"

#include <gtest/gtest.h>

namespace quillon::update {
namespace {

using settings::OleDateTime;

// Runs the update check's decisions through tables of inputs and expected answers. The first tests
// take the steps one at a time: comparing a version with kOwnVersion, cutting an answer down to
// its first line and testing that line's shape. JudgeAnswer is then given a status and a body
// together, so the same cases come back with line ends and error pages around them. The remaining
// tests cover the day count and the weekly due rule, with times built by At().
TEST(UpdateRules, NewerVersionAgainstTwoPointZero)
{
    // The expected order is that of text, not of numbers: "10.0" is not newer because 1 sorts
    // before 2. Extra zeros or a trailing dot do not make "2" newer either.
    const struct {
        const char* published;
        bool newer;
    } cases[] = {
        {"2.0", false}, {"2", false},   {"2.", false},   {"2.00", false}, {"", false},
        {"1.9", false}, {"10.0", false}, {"2.0.1", true}, {"2.1", true},  {"2.10", true},
        {"3", true},    {"3.00", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNewerVersion(c.published, kOwnVersion), c.newer) << '"' << c.published << '"';
}

TEST(UpdateRules, FirstLineEndsAtEitherLineEnd)
{
    EXPECT_EQ(FirstLine("2.1\r\nnotes"), "2.1");
    EXPECT_EQ(FirstLine("2.1\nnotes"), "2.1");
    EXPECT_EQ(FirstLine("2.1"), "2.1");
    // A leading line end is not skipped; the first line is then empty.
    EXPECT_EQ(FirstLine("\r\n2.1"), "");
    EXPECT_EQ(FirstLine(""), "");
}

TEST(UpdateRules, VersionLineIsDigitsAndDots)
{
    for (const char* line : {"2", "2.1", "2.0.1", "10.20.30"})
        EXPECT_TRUE(IsVersionLine(line)) << line;
    // A dot needs a digit on both sides, and a trailing space is refused rather than trimmed.
    for (const char* line : {"", ".", "2.", ".2", "2..1", "v2.1", "2.1 ", "<!DOCTYPE html>", "2,1"})
        EXPECT_FALSE(IsVersionLine(line)) << line;
}

TEST(UpdateRules, OnlyASuccessfulVersionAnswerNamesAVersion)
{
    using enum VersionVerdict;
    // The status outranks the body: 404 with "2.1" names no version. With status 200 an empty
    // first line counts as NotNewer, although IsVersionLine refuses an empty line.
    const struct {
        int status;
        const char* body;
        VersionVerdict verdict;
    } cases[] = {
        {200, "2.1\r\n", Newer},
        {200, "2.1", Newer},
        {200, "3\nsecond line", Newer},
        {200, "2.0", NotNewer},
        {200, "10.0\r\n", NotNewer},
        {200, "", NotNewer},
        {200, "\r\n2.1", NotNewer},
        // An error page sorts after "2.0" but names no version.
        {200, "<!DOCTYPE html>\r\n<html>", NoVersion},
        {404, "<!DOCTYPE html>\r\n<html>", NoVersion},
        {404, "2.1\r\n", NoVersion},
        {500, "", NoVersion},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JudgeAnswer(c.status, c.body, kOwnVersion), c.verdict) << c.status << ' ' << c.body;
}

OleDateTime At(int day, int hour, int minute, int second)
{
    // The result is dereferenced unchecked, so the parts must form a real date in March 2026.
    return *OleDateTime::fromParts(2026, 3, day, hour, minute, second);
}

TEST(UpdateRules, WeeklyCheckIsDueAfterSevenWholeDays)
{
    const OleDateTime last = At(1, 12, 0, 0);
    const struct {
        OleDateTime now;
        bool due;
    } cases[] = {
        {At(1, 12, 0, 0), false},
        {At(8, 11, 0, 0), false},   // 6 days 23 hours
        {At(8, 11, 59, 59), false}, // a second short
        {At(8, 12, 0, 0), true},    // 7 days
        {At(20, 0, 0, 0), true},
        {At(1, 11, 0, 0), false},   // the clock went back
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdateCheckDue(last, c.now), c.due) << c.now.format();
}

TEST(UpdateRules, WholeDaysRoundTheHalfSecondAwayFromZero)
{
    const OleDateTime start = At(1, 0, 0, 0);
    OleDateTime almost = At(8, 0, 0, 0);
    // The value counts days, so this takes off 0.4 seconds: 6 days 23:59:59.6 rounds up to 7 days.
    // The further 0.2 below leaves 59.4 seconds, which rounds down and gives 6.
    almost.value -= 0.4 / 86400;
    EXPECT_EQ(WholeDaysBetween(start, almost), 7);
    almost.value -= 0.2 / 86400;
    EXPECT_EQ(WholeDaysBetween(start, almost), 6);
    // One second short of seven days backwards gives -6, so part days are cut towards zero in both
    // directions.
    EXPECT_EQ(WholeDaysBetween(At(8, 0, 0, 0), At(1, 0, 0, 1)), -6);
    EXPECT_EQ(WholeDaysBetween(At(8, 0, 0, 0), At(1, 0, 0, 0)), -7);
}

TEST(UpdateRules, NoValidLastCheckMeansACheckNow)
{
    OleDateTime invalid;
    invalid.status = OleDateTime::Status::Invalid;
    EXPECT_TRUE(UpdateCheckDue(invalid, At(1, 0, 0, 0)));
    EXPECT_TRUE(UpdateCheckDue(OleDateTime{}, At(1, 0, 0, 0)));
}

}
}
