#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillon::settings {

// Checks a loaded `ColumnSize` against `ColumnCount` and puts the default
// in its place when it is empty or bad: every ";"-separated token (empty ones
// do not count) must be a whole decimal 32-bit number, and there must be
// exactly `columnCount` of them.
void CheckColumnSize(std::string& columnSize, int32_t columnCount);

// The widths, each followed by ";".
std::string BuildColumnSize(const std::vector<int32_t>& widths);

}
