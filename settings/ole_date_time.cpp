/*
 * Converts between calendar dates, OLE day numbers and a fixed text form. `fromParts` is the gate
 * that checks ranges, and both `now` and `parse` go through it. `format` takes a value apart
 * again. The day arithmetic counts from 1970-01-01 and is shifted to the OLE epoch at the edges.
 */
#include "settings/ole_date_time.h"

#include "platform/local_time.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace quillon::settings {
namespace {

constexpr long long kSecondsPerDay = 86400;
// Days from 1970-01-01 to the OLE epoch, 1899-12-30.
constexpr long long kOleEpochFromUnix = -25569;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    // January and February count as the end of the previous year, so a leap day is the last day of
    // a year that starts in March.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. The adjustment makes the division round down for
    // negative years too.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year, from 0: 1 March gives 2 / 5 + 0 = 0, and 1 January gives 1532 /
    // 5 + 0 = 306.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Inverse of `daysFromCivil`, with the same March-based years and 400-year eras.
void civilFromDays(long long z, int& year, int& month, int& day)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last day of an era, 146096, gives 145999
    // / 365 = 399 and not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month counted from March: day 306 gives 1532 / 153 = 10, which becomes month 1, and the day
    // formula then gives 306 - 306 + 1 = 1.
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

// Reads 1 to `maxDigits` digits; moves past them.
bool readNumber(std::string_view& text, int maxDigits, int& number)
{
    // Stops at `maxDigits` even if more digits follow, so in "123/" a two-digit read leaves "3/"
    // and the separator check then fails.
    int digits = 0;
    number = 0;
    while (digits < maxDigits && !text.empty() && text.front() >= '0' && text.front() <= '9') {
        number = number * 10 + (text.front() - '0');
        text.remove_prefix(1);
        ++digits;
    }
    return digits > 0;
}

bool readSeparator(std::string_view& text, char separator)
{
    if (text.empty() || text.front() != separator)
        return false;
    text.remove_prefix(1);
    return true;
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

}

std::optional<OleDateTime> OleDateTime::fromParts(int year, int month, int day, int hour, int minute, int second)
{
    // The month is tested before `daysInMonth` runs, because that function indexes its table with
    // it.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    // The offset is negative, so subtracting it adds 25569 days: 1970-01-01 becomes day 25569.
    const long long days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                           kOleEpochFromUnix;
    // 06:00 is 21600 / 86400 = 0.25, so 29 December 1899 at 06:00 becomes -1.25.
    const double fraction = static_cast<double>(hour * 3600 + minute * 60 + second) / kSecondsPerDay;
    // Before the epoch the fraction still counts forward from the day's start.
    const double value = days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
    return OleDateTime{value, Status::Valid};
}

OleDateTime OleDateTime::now()
{
    const std::tm local = platform::LocalTime(std::time(nullptr));
    return *fromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                      local.tm_sec);
}

std::string OleDateTime::format() const
{
    // Truncation goes towards zero, so -1.25 splits into day -1 and 0.25 of a day, matching how
    // `fromParts` builds dates before the epoch.
    double wholeDays = std::trunc(value);
    long long seconds = std::llround(std::fabs(value - wholeDays) * kSecondsPerDay);
    long long days = static_cast<long long>(wholeDays);
    // A time within half a second of midnight rounds up to 86400 seconds, which would print as
    // hour 24, so it is carried to the next day.
    if (seconds == kSecondsPerDay) {
        seconds = 0;
        days += 1;
    }
    int year, month, day;
    civilFromDays(days + kOleEpochFromUnix, year, month, day);
    char text[64];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", month, day, year,
                  static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
}

std::optional<OleDateTime> OleDateTime::parse(std::string_view text)
{
    text = trimBlanks(text);
    int month, day, year, hour, minute, second;
    // Each reader consumes its part of `text`, so the order of the calls is the format. Leading
    // zeros are optional, as in "3/7/2024 9:05:00", and anything left at the end is refused.
    if (!readNumber(text, 2, month) || !readSeparator(text, '/') || !readNumber(text, 2, day) ||
        !readSeparator(text, '/') || !readNumber(text, 4, year) || !readSeparator(text, ' ') ||
        !readNumber(text, 2, hour) || !readSeparator(text, ':') || !readNumber(text, 2, minute) ||
        !readSeparator(text, ':') || !readNumber(text, 2, second) || !text.empty())
        return std::nullopt;
    return fromParts(year, month, day, hour, minute, second);
}

}
