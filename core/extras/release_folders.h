#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace quillon {

// Folder names a release keeps its extras in, matched ignoring case as whole
// path parts ("<separator>name<separator>").
inline constexpr std::array<std::string_view, 4> kSampleFolders{"sample", "samples", "vobsample", "vobsamples"};
inline constexpr std::array<std::string_view, 2> kCoverFolders{"cover", "covers"};
inline constexpr std::array<std::string_view, 7> kSubtitleFolders{
    "subs", "sub", "vobsubs", "vobsub", "subpack", "subspack", "subtitles"};

// Where the first of the names, tried in their order, occurs as a path part:
// the position of the separator before it, or npos.
std::size_t FindReleaseFolder(std::string_view path, std::span<const std::string_view> names);

// The path part that FindReleaseFolder found, spelled as in the path.
std::string_view ReleaseFolderName(std::string_view path, std::size_t position);

}
