#pragma once

#include "core/watch/release_snapshot.h"

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace quillon::watch {

// What a release looked like when it was processed, and how that ended.
struct ProcessedRelease {
    std::uint64_t size = 0;  // of all its files
    WallTime newest{};       // its newest file's modification time
    std::string result;      // the row's status text
    bool operator==(const ProcessedRelease&) const = default;
};

// The releases of one watched folder processed already, by name. A release
// counts as processed while its files have only stayed or gone: a file that
// is added, grows or is written again (a missing volume arriving, a repair
// file added) makes it new, while one moved out of it (an extracted film
// taken away) does not.
class ProcessedReleases {
public:
    // The record of the release, when its files have not grown or been
    // written since.
    const ProcessedRelease* covering(const std::string& name, const ReleaseSnapshot& snapshot) const;

    void remember(const std::string& name, const ReleaseSnapshot& snapshot, const std::string& result);
    // Drops the records of releases no longer there; true when any went.
    bool keepOnly(const std::set<std::string>& names);

    // The state file's text, a line per release: size, time, result, name,
    // separated by tabs, after a first line naming the watched folder.
    std::string text(const std::string& watchedFolder) const;
    // Lines that do not parse are passed over.
    static ProcessedReleases parse(std::string_view text);

    const std::map<std::string, ProcessedRelease>& records() const { return records_; }

private:
    std::map<std::string, ProcessedRelease> records_;
};

// The state file of a watched folder: one per folder, named from its path,
// in the settings folder.
std::string StateFileFor(const std::string& settingsFolder, const std::string& watchedFolder);

// Reads a whole small file; empty when it is not there.
std::string ReadStateFile(const std::string& path);
// Writes the file whole through a temporary file and a rename, making the
// folder when it is missing; false when it cannot.
bool WriteStateFile(const std::string& path, const std::string& text);

}
