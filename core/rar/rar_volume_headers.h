#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quillon::rar {

// What the first headers of a RAR file say about its place in a set.
struct VolumeHeaders {
    bool notFirstVolume = false;
    bool newNumbering = false;
};

// The bytes of a file's start the answers below are read from.
inline constexpr std::size_t kVolumeStartBytes = 4096;

// What the start of a file says of it as a RAR archive or volume.
struct VolumeStart {
    // The signature, the main header and the first file header straight from
    // the start of the file, the common case of a plain archive or volume,
    // without the library's per-open cost. Nothing when the answer is not
    // plain from there (no signature at the start, a self-extractor, a bad
    // header checksum, headers beyond the first block read, an old volume
    // without the first-volume flag): the library decides those.
    std::optional<VolumeHeaders> headers;
    // The start is the whole file and holds no RAR signature anywhere: the
    // library, which looks for one through a file's start, finds no archive
    // either. Most files of a release that are not archives are small.
    bool noArchive = false;
};

// Reads the start of the file; nothing known when it cannot be read.
VolumeStart ReadVolumeStart(std::string_view path);

// The same on the first kVolumeStartBytes bytes of a file, read already;
// `wholeFile` when the read came to the file's end.
VolumeStart ParseVolumeStart(std::string_view start, bool wholeFile);

// The headers alone, for tests.
std::optional<VolumeHeaders> ParseVolumeHeaders(std::string_view start);

}
