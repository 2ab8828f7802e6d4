/*
 * Names the folder a row's deletions are confined to and checks that a path really lies in it.
 * Both steps of cleanup and the later retry go through this check before deleting.
 */
#include "core/cleanup/row_folder.h"

#include "core/rows/path_names.h"
#include "platform/file_access.h"

namespace quillon {
namespace {

bool SamePathText(std::string_view a, std::string_view b)
{
    if constexpr (platform::kWindowsPathRules)
        return LowerCase(a) == LowerCase(b);
    return a == b;
}

}

std::string RowFolder(const CListItem& row)
{
    return row.isFolderRow() ? row.path : row.parentFolder;
}

bool ReachableWithoutLinks(std::string_view path, std::string_view folder)
{
    if (SamePathText(path, folder))
        return true;
    std::string base(folder);
    if (!base.ends_with(kPathSeparator))
        base += kPathSeparator;
    // Base ends with a separator, so a folder "rel" does not take in "rel2".
    if (path.size() <= base.size() || !SamePathText(path.substr(0, base.size()), base))
        return false;
    size_t start = base.size();
    for (;;) {
        const size_t end = path.find(kPathSeparator, start);
        const std::string_view part = path.substr(start, end == std::string_view::npos ? end : end - start);
        // A ".." could lead out of the folder although the text of the path begins with it.
        if (part.empty() || part == "." || part == "..")
            return false;
        if (end == std::string_view::npos)
            return true;
        // Only the parts before the last are looked up on disk.
        if (platform::KindOfPath(path.substr(0, end)) != platform::PathKind::Folder)
            return false;
        start = end + 1;
    }
}

}
