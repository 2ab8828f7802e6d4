#pragma once

#include "core/watch/rar_set_members.h"
#include "core/watch/release_snapshot.h"

#include <map>
#include <string>
#include <vector>

namespace quillon::watch {

// A release in the watched folder: a folder directly in it, or an archive or
// RAR set lying there.
struct WatchEntry {
    std::string name;     // the folder's, the archive's or the set's first volume's name
    std::string rowPath;  // what becomes the row
    bool folder = false;
    bool rarSet = false;
    SetOfFile set;                   // of a RAR set
    std::vector<std::string> files;  // of an archive or set: its files' names in the watched folder
    ReleaseSnapshot snapshot;
};

struct WatchListing {
    bool readable = false;
    std::string failure;  // the system's reason when not readable
    std::vector<WatchEntry> entries;  // in name order
};

// Reads the watched folder by the rules of a drop: a folder is a release, a
// ZIP archive is one, the volumes of a RAR set are one release named by the
// first volume, other files are passed over. What a file is gets decided
// once for each size and time it shows.
class WatchFolder {
public:
    explicit WatchFolder(std::string folder) : folder_(std::move(folder)) {}

    WatchListing list();
    // Why the release is not whole yet; empty when it is.
    std::string gapOf(const WatchEntry& entry) const;

    const std::string& folder() const { return folder_; }

private:
    enum class FileKind { Other, Zip, RarVolume };
    struct Classified {
        FileStamp stamp;
        FileKind kind = FileKind::Other;
        SetOfFile set;
    };
    const Classified& classify(const std::string& name, const FileStamp& stamp);

    std::string folder_;
    std::map<std::string, Classified> classified_;
    std::size_t fileCount_ = 0;
};

}
