#pragma once

#include <optional>
#include <string_view>

namespace quillon::rar {

// What the first headers of a RAR file say about its place in a set.
struct VolumeHeaders {
    bool notFirstVolume = false;
    bool newNumbering = false;
};

// Reads the signature, the main header and the first file header straight
// from the start of the file, the common case of a plain archive or volume,
// without the library's per-open cost. Nothing when the answer is not plain
// from there (no signature at the start, a self-extractor, a bad header
// checksum, headers beyond the first block read, an old volume without the
// first-volume flag): the library decides those.
std::optional<VolumeHeaders> ReadVolumeHeaders(std::string_view path);

// The same on bytes already read, for tests.
std::optional<VolumeHeaders> ParseVolumeHeaders(std::string_view start);

}
