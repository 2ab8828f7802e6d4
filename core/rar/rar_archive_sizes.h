#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillon::rar {

// What listing an archive adds up to: its files (not folders) and their
// unpacked bytes.
struct ArchiveSizes {
    std::uint64_t bytes = 0;
    std::uint64_t files = 0;

    bool operator==(const ArchiveSizes&) const = default;
};

// Adds up the file headers of a plain archive, reading the headers in large
// blocks and passing over the data: one RAR 4 or RAR 5 file that is not a
// volume, headers not encrypted, every header checksum right, ending in its
// end-of-archive block. Nothing for anything else (a volume, a damaged or
// cut archive, a size the archive does not know): the library measures
// those and reports what it finds.
std::optional<ArchiveSizes> ReadPlainArchiveSizes(std::string_view path);

}
