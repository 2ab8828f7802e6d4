#pragma once

#include <filesystem>
#include <string_view>

namespace quillon::test {

// The password of every encrypted test archive.
inline constexpr char kFixturePassword[] = "secret";

// Path of a test archive made by tests/support/make-fixtures, given by its
// path relative to the fixture set (UTF-8, "/" separated). Fails the test
// when the fixture set is not there.
std::filesystem::path fixturePath(std::string_view relative);

// The path as UTF-8 text, the form Quillon's code takes paths in.
std::string utf8(const std::filesystem::path& path);

}
