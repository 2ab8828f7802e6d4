/*
 * Turns the state of files on disk into name-sorted lists of stamps, which can be compared to see
 * whether a release has changed. A folder is walked recursively, while a list of names is stamped
 * one file at a time; both ways read size and time through one helper and end in the same sort.
 * File system errors are taken as codes, so a file that vanishes during the look is passed over
 * instead of raising.
 */
#include "core/watch/release_snapshot.h"

#include "core/rows/path_names.h"
#include "core/repair/target_names.h"
#include "platform/utf8_path.h"

#include <algorithm>
#include <filesystem>

namespace quillon::watch {
namespace {

namespace fs = std::filesystem;

// `status` has to come from symlink_status, or a link would look like its target. A link gets an
// empty stamp, so only its name can make two snapshots differ.
std::optional<FileStamp> StampOfStatus(const fs::path& path, const fs::file_status& status)
{
    std::error_code error;
    if (fs::is_symlink(status))
        return FileStamp{};
    if (fs::is_directory(status)) {
        FileStamp stamp;
        stamp.folder = true;
        return stamp;
    }
    if (!fs::is_regular_file(status))
        return std::nullopt;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error)
        return std::nullopt;
    const fs::file_time_type modified = fs::last_write_time(path, error);
    if (error)
        return std::nullopt;
    FileStamp stamp;
    stamp.size = size;
    // file_clock and system_clock may count from different epochs; to_sys makes the time
    // comparable with wall clock times.
    stamp.modified = std::chrono::time_point_cast<WallTime::duration>(std::chrono::file_clock::to_sys(modified));
    return stamp;
}

// Adds the entries of `folder` below `prefix`; false when it cannot be listed.
bool AddFolder(const fs::path& folder, const std::string& prefix, std::vector<FileStamp>& files)
{
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error)
        return false;
    for (fs::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            return false;
        const std::string name = prefix + platform::Utf8OfPath(it->path().filename());
        const fs::file_status status = it->symlink_status(error);
        if (error)
            continue;
        std::optional<FileStamp> stamp = StampOfStatus(it->path(), status);
        if (!stamp)
            continue;
        stamp->name = name;
        files.push_back(*stamp);
        // Links come back with `folder` unset, so the walk cannot loop through them. A subfolder
        // that cannot be opened fails the whole walk, as a partial list would look like deleted
        // files.
        if (stamp->folder && !AddFolder(it->path(), name + kPathSeparator, files))
            return false;
    }
    return true;
}

// Directory order is unspecified and vectors compare position by position, so unsorted lists of
// the same files could differ.
void SortByName(std::vector<FileStamp>& files)
{
    std::sort(files.begin(), files.end(), [](const FileStamp& a, const FileStamp& b) { return a.name < b.name; });
}

}

std::uint64_t ReleaseSnapshot::totalSize() const
{
    std::uint64_t total = 0;
    for (const FileStamp& file : files)
        total += file.size;
    return total;
}

WallTime ReleaseSnapshot::newest() const
{
    WallTime newest{};
    for (const FileStamp& file : files)
        newest = std::max(newest, file.modified);
    return newest;
}

std::optional<FileStamp> StampOf(const std::string& path)
{
    std::error_code error;
    const fs::path fsPath = platform::PathFromUtf8(path);
    const fs::file_status status = fs::symlink_status(fsPath, error);
    if (error || !fs::is_regular_file(status))
        return std::nullopt;
    std::optional<FileStamp> stamp = StampOfStatus(fsPath, status);
    if (stamp)
        stamp->name = NameOf(path);
    return stamp;
}

std::optional<ReleaseSnapshot> SnapshotOfFolder(const std::string& folder)
{
    ReleaseSnapshot snapshot;
    if (!AddFolder(platform::PathFromUtf8(folder), {}, snapshot.files))
        return std::nullopt;
    SortByName(snapshot.files);
    return snapshot;
}

ReleaseSnapshot SnapshotOfFiles(const std::string& folder, const std::vector<std::string>& names)
{
    ReleaseSnapshot snapshot;
    for (const std::string& name : names) {
        // A missing file is dropped, which makes the snapshot differ from one taken while it was
        // there.
        if (std::optional<FileStamp> stamp = StampOf(repair::PathInFolder(folder, name)))
            snapshot.files.push_back(*stamp);
    }
    SortByName(snapshot.files);
    return snapshot;
}

}
