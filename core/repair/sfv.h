#pragma once

#include "core/repair/release_check.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::repair {

struct SfvEntry {
    std::string name;
    std::uint32_t crc = 0;
    bool operator==(const SfvEntry&) const = default;
};

// The "name crc" lines of an SFV list: the CRC is the last word (8 hex
// digits), the name everything before it, blanks inside kept; lines starting
// with ";" are comments; LF or CRLF. Lines of another shape are passed over.
std::vector<SfvEntry> ParseSfv(std::string_view text);

struct SfvReading {
    std::vector<SfvEntry> entries;
    std::string failure;  // why the lists verify nothing; empty when they name files
};

// The entries of all the lists; a list that cannot be read (not a regular
// file, larger than a list of volumes can be), or lists naming nothing,
// verify nothing.
SfvReading ReadSfvLists(const std::vector<std::string>& lists);

// Verifies the CRC-32 of every file the lists name, in `folder`. Whole when
// all match; BadChecksums naming the damaged and missing ones otherwise;
// Unverified when a list cannot be read (not a regular file, larger than a
// list of volumes can be) or lists nothing.
CheckResult CheckSfv(const std::string& folder, const std::vector<std::string>& lists, CheckObserver& observer);

}
