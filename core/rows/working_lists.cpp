/*
 * Keeps the entries in the order they were added, beside a set of their lower-cased paths that
 * answers whether a path is listed. Both must change together.
 */
#include "core/rows/working_lists.h"

#include "core/rows/path_names.h"

#include <algorithm>

namespace quillon {

bool CleanupList::add(const std::string& path, int fileKind)
{
    if (!lowerCasePaths_.insert(LowerCase(path)).second)
        return false;
    CFileInformation entry;
    entry.path = path;
    entry.folder = FolderOf(path);
    entry.fileKind = fileKind;
    entries_.push_back(entry);
    return true;
}

bool CleanupList::remove(std::string_view path)
{
    const std::string key = LowerCase(path);
    if (lowerCasePaths_.erase(key) == 0)
        return false;
    auto entry = std::find_if(entries_.begin(), entries_.end(),
                              [&](const CFileInformation& e) { return LowerCase(e.path) == key; });
    // The key was in the set, so the search cannot have ended without a match.
    entries_.erase(entry);
    return true;
}

}
