/*
 * Creates a folder and its missing parents by walking up to the first existing level and then
 * working back down.
 */
#include "tools/batch/destination_folder.h"

#include "core/rows/path_names.h"
#include "platform/file_access.h"

#include <vector>

namespace quillon::batch {

std::string MakeDestinationFolder(const std::string& folder)
{
    // The missing levels, innermost first; the walk stops at the first level
    // that exists or at the root.
    std::vector<std::string> missing;
    for (std::string level = folder; !level.empty() && platform::KindOfPath(level) == platform::PathKind::Missing;) {
        missing.push_back(level);
        const std::string parent = FolderOf(level);
        if (parent == level)
            break;
        level = parent;
    }
    // Outermost first, since a folder needs its parent: with only /a present, /a/b is made before
    // /a/b/c.
    for (auto level = missing.rbegin(); level != missing.rend(); ++level) {
        if (const unsigned long failure = platform::CreateOneFolder(*level))
            return "cannot make the folder " + *level + ": " + platform::SystemErrorText(failure);
    }
    // Catches a path that exists as a file, where nothing was missing.
    if (!IsFolder(folder))
        return "cannot extract into " + folder + ": it is not a folder";
    return {};
}

}
