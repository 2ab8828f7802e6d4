/*
 * Keeps track of what an extraction attempt newly creates, so that removeAll can put the folder
 * back before another attempt. Paths are compared in lower case but stored as given for the
 * deletion.
 */
#include "core/driver/attempt_files.h"

#include "core/rows/path_names.h"
#include "platform/file_access.h"
#include "platform/utf8_path.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace quillon {

void AttemptFiles::begin(std::string root)
{
    root_ = std::move(root);
    fresh_.clear();
    existing_.clear();
    files_.clear();
    folders_.clear();
}

void AttemptFiles::note(const std::string& path)
{
    const std::string key = LowerCase(path);
    // The first look at a path decides: later the file exists because the attempt wrote it.
    if (fresh_.contains(key) || existing_.contains(key))
        return;
    if (platform::KindOfPath(path) != platform::PathKind::Missing) {
        existing_.insert(key);
        return;
    }
    fresh_.insert(key);
    files_.push_back(path);
    const std::string top = LowerCase(root_);
    // Climbs from the file's folder towards the root and stops at the first folder that exists, is
    // known or lies outside.
    for (std::string folder = FolderOf(path); !folder.empty() && folder.size() > top.size();
         folder = FolderOf(folder)) {
        const std::string folderKey = LowerCase(folder);
        if (!folderKey.starts_with(top) || fresh_.contains(folderKey) ||
            platform::KindOfPath(folder) != platform::PathKind::Missing)
            break;
        fresh_.insert(folderKey);
        folders_.push_back(folder);
    }
}

int AttemptFiles::removeAll()
{
    int removed = 0;
    for (const std::string& file : files_) {
        if (platform::KindOfPath(file) == platform::PathKind::File && platform::DeleteOneFile(file))
            ++removed;
    }
    // A longer path lies deeper: children go before their parents.
    std::sort(folders_.begin(), folders_.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& folder : folders_) {
        std::error_code error;
        // A folder that still holds something is not removed, and the error code keeps that from
        // throwing.
        std::filesystem::remove(platform::PathFromUtf8(folder), error);
    }
    // The root is kept, ready for the next attempt.
    begin(std::move(root_));
    return removed;
}

}
