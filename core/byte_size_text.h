#pragma once

#include <cstdint>
#include <string>

namespace quillon {

// A byte count as the file manager shows one: below 1 KB in bytes, otherwise
// three significant figures of the largest unit of 1024 that keeps the value
// below 1000 (up to TB), cut off rather than rounded up: "512 bytes",
// "1.50 KB", "292 KB", "0.97 MB", "1.11 GB".
std::string ByteSizeText(std::uint64_t bytes);

// Every byte, digits grouped by commas: "104,857,600 bytes".
std::string ExactByteSizeText(std::uint64_t bytes);

}
