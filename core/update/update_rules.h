#pragma once

#include "settings/ole_date_time.h"

#include <string_view>

namespace quillon::update {

// The program's own version, as the caption and the about window show it.
inline constexpr char kOwnVersion[] = "2.0";

// The published version counts as newer when, without its trailing "." and
// "0" characters, it sorts after the own version text byte by byte: with
// "2.0", "2.1" and "2.0.1" are newer, "2", "2.0" and "10.0" are not.
bool IsNewerVersion(std::string_view published, std::string_view own);

// The text up to its first line end, without the line-end characters.
std::string_view FirstLine(std::string_view text);

// A version as the version file holds it: digits, each dot between two of them.
bool IsVersionLine(std::string_view line);

// What an answer of the web site says. Only a successful answer whose first
// line is a version can announce a newer one: an error page ("<!DOCTYPE…",
// which sorts after "2.0") names no version. An empty first line is a
// version that is not newer.
enum class VersionVerdict { Newer, NotNewer, NoVersion };
VersionVerdict JudgeAnswer(int httpStatus, std::string_view body, std::string_view own);

// The span from one date to another in whole days: half a second added (or
// taken away for a negative span), then the fraction dropped.
long long WholeDaysBetween(const settings::OleDateTime& from, const settings::OleDateTime& to);

// The weekly check is due when the last one is 7 whole days or more ago, or
// when no valid time of a last check is known.
bool UpdateCheckDue(const settings::OleDateTime& lastCheck, const settings::OleDateTime& now);

}
