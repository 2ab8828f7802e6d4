#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillon::watch {

using WallTime = std::chrono::system_clock::time_point;

// One file of a release as the file system shows it.
struct FileStamp {
    std::string name;  // relative to the release's folder, with the platform's separator
    std::uint64_t size = 0;
    WallTime modified{};
    bool folder = false;  // a subfolder: its name counts, not its size or time
    bool operator==(const FileStamp&) const = default;
};

// Every file of a release at one moment, in name order: two snapshots are
// equal when nothing was added, removed, resized or touched in between.
struct ReleaseSnapshot {
    std::vector<FileStamp> files;
    bool operator==(const ReleaseSnapshot&) const = default;

    std::uint64_t totalSize() const;
    // The newest modification time; the epoch for an empty snapshot.
    WallTime newest() const;
};

// The size and modification time of a regular file, a link at its end not
// followed; nothing for anything else or a file that is gone.
std::optional<FileStamp> StampOf(const std::string& path);

// A folder and everything below it; links are never followed, and a link
// counts only by its name. Nothing when the folder cannot be listed.
std::optional<ReleaseSnapshot> SnapshotOfFolder(const std::string& folder);

// The named files of `folder` that are there.
ReleaseSnapshot SnapshotOfFiles(const std::string& folder, const std::vector<std::string>& names);

}
