/*
 * Lists the releases lying in one folder and says what each still lacks. A listing classifies the
 * regular files, groups RAR volumes under their first volume's name and attaches a snapshot to
 * each release. Classifications are cached between listings by name and stamp. The gap of a RAR
 * set is judged with the file count of the last successful listing, so a listing has to come
 * first.
 */
#include "core/watch/watch_entries.h"

#include "core/rows/path_names.h"
#include "core/rar/rar_volume_headers.h"
#include "core/repair/target_names.h"
#include "core/watch/release_gap.h"
#include "platform/utf8_path.h"

#include <algorithm>
#include <filesystem>

namespace quillon::watch {
namespace {

namespace fs = std::filesystem;

}

// Goes by the name first and reads the file's start only when the name settles nothing. `Other` is
// cached too, so a plain file is not read again until its size or time changes. The reference
// points into `classified_` and lasts until list() replaces that map.
const WatchFolder::Classified& WatchFolder::classify(const std::string& name, const FileStamp& stamp)
{
    Classified& known = classified_[name];
    if (known.stamp == stamp && !known.stamp.name.empty())
        return known;
    known = Classified{stamp, FileKind::Other, {}};
    const std::string path = repair::PathInFolder(folder_, name);
    if (ExtensionOf(name) == "zip") {
        known.kind = FileKind::Zip;
    } else if (std::optional<SetOfFile> named = SetByName(path)) {
        known.kind = FileKind::RarVolume;
        known.set = *named;
    } else if (!rar::ReadVolumeStart(path).noArchive) {
        if (std::optional<SetOfFile> set = SetOfRarFile(path)) {
            known.kind = FileKind::RarVolume;
            known.set = *set;
        }
    }
    return known;
}

WatchListing WatchFolder::list()
{
    WatchListing listing;
    std::error_code error;
    fs::directory_iterator it(platform::PathFromUtf8(folder_), error);
    std::map<std::string, WatchEntry> entries;
    std::map<std::string, Classified> stillThere;
    std::size_t fileCount = 0;
    for (fs::directory_iterator end; !error && it != end; it.increment(error)) {
        const std::string name = platform::Utf8OfPath(it->path().filename());
        const std::string path = repair::PathInFolder(folder_, name);
        std::error_code statusError;
        const fs::file_status status = it->symlink_status(statusError);
        if (statusError || fs::is_symlink(status))
            continue;
        if (fs::is_directory(status)) {
            if (std::optional<ReleaseSnapshot> snapshot = SnapshotOfFolder(path))
                entries[ComparisonKey(name)] = WatchEntry{name, path, true, false, {}, {}, std::move(*snapshot)};
            continue;
        }
        const std::optional<FileStamp> stamp = StampOf(path);
        if (!stamp)
            continue;
        ++fileCount;
        const Classified& known = classify(name, *stamp);
        stillThere[name] = known;
        if (known.kind == FileKind::Zip) {
            entries[ComparisonKey(name)] = WatchEntry{name, path, false, false, {}, {name}, {}};
        } else if (known.kind == FileKind::RarVolume) {
            // Whichever volume is met first fills the entry and later ones only add their names:
            // x.part02.rar and x.part01.rar share one entry, in either order, when both give
            // x.part01.rar as first volume.
            WatchEntry& entry = entries[ComparisonKey(NameOf(known.set.firstVolume))];
            if (entry.name.empty()) {
                entry.name = NameOf(known.set.firstVolume);
                entry.rowPath = known.set.firstVolume;
                entry.rarSet = true;
                entry.set = known.set;
            }
            entry.files.push_back(name);
        }
    }
    if (error) {
        listing.failure = error.message();
        return listing;
    }
    // Replaced only after a complete listing: names that are gone drop out of the cache, while a
    // failed listing keeps the earlier cache and count.
    classified_ = std::move(stillThere);
    fileCount_ = fileCount;
    listing.readable = true;
    for (auto& [key, entry] : entries) {
        std::sort(entry.files.begin(), entry.files.end());
        // The files of a set are stamped here because their list is complete only after the loop;
        // a folder already has its snapshot.
        if (!entry.folder)
            entry.snapshot = SnapshotOfFiles(folder_, entry.files);
        listing.entries.push_back(std::move(entry));
    }
    return listing;
}

std::string WatchFolder::gapOf(const WatchEntry& entry) const
{
    if (entry.folder)
        return FolderGap(entry.rowPath);
    // The folder's file count bounds how many volumes can be present. A ZIP archive has no gap to
    // report.
    if (entry.rarSet)
        return RarSetGap(entry.set, fileCount_);
    return {};
}

}
