/*
 * Decides whether an update check is due and what a fetched version file says. JudgeAnswer takes
 * the first line, refuses it unless it is empty or a version, and only then compares it as text.
 * UpdateCheckDue works on the whole days between two dates. Nothing here keeps state.
 */
#include "core/update/update_rules.h"

#include <cmath>

namespace quillon::update {

namespace {

constexpr int kHttpOk = 200;
constexpr double kSecondsPerDay = 86400.0;
constexpr long long kDaysWithoutCheck = 6;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}

bool IsNewerVersion(std::string_view published, std::string_view own)
{
    while (!published.empty() && (published.back() == '.' || published.back() == '0'))
        published.remove_suffix(1);
    return published.compare(own) > 0;
}

std::string_view FirstLine(std::string_view text)
{
    return text.substr(0, text.find_first_of("\r\n"));
}

bool IsVersionLine(std::string_view line)
{
    if (line.empty() || !IsDigit(line.front()) || !IsDigit(line.back()))
        return false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (IsDigit(line[i]))
            continue;
        // The first character is known to be a digit, so a dot is never at index 0 and line[i - 1]
        // exists.
        if (line[i] != '.' || line[i - 1] == '.')
            return false;
    }
    return true;
}

VersionVerdict JudgeAnswer(int httpStatus, std::string_view body, std::string_view own)
{
    const std::string_view line = FirstLine(body);
    if (httpStatus != kHttpOk || (!line.empty() && !IsVersionLine(line)))
        return VersionVerdict::NoVersion;
    return IsNewerVersion(line, own) ? VersionVerdict::Newer : VersionVerdict::NotNewer;
}

long long WholeDaysBetween(const settings::OleDateTime& from, const settings::OleDateTime& to)
{
    const double days = to.value - from.value;
    // The values count days, so half a second is about 0.0000058. A span of 6 days 23:59:59.6
    // becomes 7 and makes the check due, while 6 days 23:59:59 stays 6.
    const double halfSecond = 0.5 / kSecondsPerDay;
    return static_cast<long long>(days + (days < 0 ? -halfSecond : halfSecond));
}

bool UpdateCheckDue(const settings::OleDateTime& lastCheck, const settings::OleDateTime& now)
{
    if (lastCheck.status != settings::OleDateTime::Status::Valid)
        return true;
    return WholeDaysBetween(lastCheck, now) > kDaysWithoutCheck;
}

}
